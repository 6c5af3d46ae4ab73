/*
 * Builds an in-memory list of the base's words that a rack can write, then answers lookups by
 * length, by letter and by letter key. gather collects words length by length into two parallel
 * buffers, sorts them into answer order, and derives the letter ends and the key index from that
 * final order. The lookups deal in positions in answer order, so they hold good until the next
 * gather.
 */
#include "search/PhraseWords.h"

#include <algorithm>
#include <array>
#include <numeric>

#include "base/Check.h"
#include "base/LetterKey.h"
#include "search/KeyScan.h"
#include "search/RussianLetters.h"

namespace litomer {

namespace {

constexpr unsigned char kLowerE = 0xE5;
constexpr unsigned char kLowerYo = 0xB8;

// The place of each character in alphabetical order.
const std::array<uint16_t, 256>& alphabet_rank() {
    static const std::array<uint16_t, 256> rank = [] {
        std::array<uint16_t, 256> r{};
        // Doubling the codes leaves an odd number free after each one: е gets 458, ё 459 and ж
        // 460. Every byte has a rank of its own, so two words compare equal only when they are
        // identical.
        for (int b = 0; b < 256; ++b) r[b] = static_cast<uint16_t>(b * 2);
        r[kLowerYo] = static_cast<uint16_t>(kLowerE * 2 + 1);
        return r;
    }();
    return rank;
}

// Letter-key order: bytes compared as signed numbers.
bool key_char_less(char a, char b) {
    // Cyrillic capitals such as А (0xC0, as signed -64) come before a hyphen (45). PhraseRun
    // builds the key of its remaining tiles in this same order, and with_key finds it only if both
    // agree.
    return static_cast<signed char>(a) < static_cast<signed char>(b);
}

}  // namespace

bool AlphabetLess(std::string_view a, std::string_view b) {
    const auto& r = alphabet_rank();
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const uint16_t x = r[static_cast<unsigned char>(a[i])];
        const uint16_t y = r[static_cast<unsigned char>(b[i])];
        if (x != y) return x < y;
    }
    return a.size() < b.size();
}

bool AnswerWordLess(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return a.size() > b.size();
    return AlphabetLess(a, b);
}

std::string PhraseWords::folded_key(std::string_view word, bool yo_as_e) {
    std::string key(word);
    // Each byte is replaced by one byte, so a key is as long as its word and one offset and length
    // serve both buffers. Sorting then gives words of the same letters the same key.
    for (char& c : key) c = static_cast<char>(upper_letter(c, yo_as_e));
    std::sort(key.begin(), key.end(), key_char_less);
    return key;
}

bool PhraseWords::gather(WordBase& base, const TileRack& rack, int min_length, bool yo_as_e,
                         const std::function<bool(std::string_view)>& keep, RunContext& ctx) {
    text_.clear();
    keys_.clear();
    offset_.clear();
    length_.clear();
    by_key_.clear();
    end_of_letter_.fill(0);
    base.refresh();
    const int longest = std::min(static_cast<int>(rack.size()), WordBase::kMaxWordLength);
    std::vector<uint32_t> offsets;
    std::vector<uint8_t> lengths;
    WordList found;
    for (int length = std::max(min_length, 1); length <= longest && ctx.running(); ++length) {
        found.clear();
        const bool whole = scan_keys_of_length(
            base, length, false, ctx,
            [rack](const KeyList& keys, size_t i) {
                return rack.may_fit(keys.letters(i)) && rack.fits(keys[i]);
            },
            found);
        for (const std::string_view w : found) {
            // A key's words have its length; one read again from a file
            // changed meanwhile might not.
            if (w.empty() || w.size() > 255) continue;
            if (keep && !keep(w)) continue;
            // Offsets are kept in 32 bits; a longer text would make them wrap and point at other
            // words.
            LITOMER_CHECK(text_.size() + w.size() <= UINT32_MAX, "phrase words beyond 4 GiB");
            offsets.push_back(static_cast<uint32_t>(text_.size()));
            lengths.push_back(static_cast<uint8_t>(w.size()));
            text_ += w;
            keys_ += folded_key(w, yo_as_e);
        }
        // The words found before a stop are kept, and the steps below still run on them, so the
        // index matches the buffers even when the result is false.
        if (!whole) break;
    }
    // Answer order, then the lookup by key.
    std::vector<uint32_t> order(offsets.size());
    std::iota(order.begin(), order.end(), 0u);
    auto word_at = [&](uint32_t i) {
        return std::string_view(text_.data() + offsets[i], lengths[i]);
    };
    // Only indices are sorted; the text stays in the order it was gathered. offsets and lengths
    // must keep that order too until the loop below has copied them out through order.
    std::sort(order.begin(), order.end(),
              [&](uint32_t a, uint32_t b) { return AnswerWordLess(word_at(a), word_at(b)); });
    offset_.resize(order.size());
    length_.resize(order.size());
    for (size_t i = 0; i < order.size(); ++i) {
        offset_[i] = offsets[order[i]];
        length_[i] = lengths[order[i]];
    }
    std::vector<uint32_t>().swap(offsets);
    std::vector<uint8_t>().swap(lengths);
    std::vector<uint32_t>().swap(order);
    end_of_letter_.fill(0);
    // Positions rise, so the last write for a letter wins: one held by words 0 and 4 ends with 5.
    // This needs the final answer order.
    for (size_t i = 0; i < offset_.size(); ++i)
        for (char c : key(i)) end_of_letter_[static_cast<unsigned char>(c)] = i + 1;
    by_key_.resize(offset_.size());
    std::iota(by_key_.begin(), by_key_.end(), 0u);
    // The index as last criterion keeps words of one key ascending, which PhraseRun::finish relies
    // on when it searches the range with lower_bound.
    std::sort(by_key_.begin(), by_key_.end(), [this](uint32_t a, uint32_t b) {
        if (length_[a] != length_[b]) return length_[a] < length_[b];
        const std::string_view ka = key(a), kb = key(b);
        if (ka != kb) return ka < kb;
        return a < b;
    });
    return ctx.running();
}

size_t PhraseWords::first_at_most(int n) const {
    // Lengths descend along the words.
    const auto it =
        std::partition_point(length_.begin(), length_.end(), [n](uint8_t len) { return len > n; });
    // For lengths 7, 5, 5, 3 and n = 5 this is 1; for n = 2 it is 4, the size.
    return static_cast<size_t>(it - length_.begin());
}

std::pair<const uint32_t*, const uint32_t*> PhraseWords::with_key(std::string_view k) const {
    // Both comparisons must follow the order by_key_ was sorted in, length before key, or the
    // binary searches would miss words.
    const auto less = [this](uint32_t a, std::string_view b) {
        if (length_[a] != b.size()) return length_[a] < b.size();
        return key(a) < b;
    };
    const auto greater = [this](std::string_view b, uint32_t a) {
        if (length_[a] != b.size()) return b.size() < length_[a];
        return b < key(a);
    };
    const uint32_t* first =
        std::lower_bound(by_key_.data(), by_key_.data() + by_key_.size(), k, less);
    const uint32_t* last = std::upper_bound(first, by_key_.data() + by_key_.size(), k, greater);
    // When no word has the key, both pointers are equal and the range is empty. They point into
    // by_key_, so a new gather invalidates them.
    return {first, last};
}

}  // namespace litomer
