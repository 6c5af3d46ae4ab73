/*
 * Tests whether a text holds all of some given letters, repeats counted, or none of them,
 * comparing Windows-1251 bytes. The free functions work out their counts on each call, while the
 * two classes prepare theirs in the constructor and then test many keys. Their upper-case variants
 * fold the key's bytes through one shared table and leave the given letters as they are, so those
 * must already be upper-case.
 */
#include "search/Letters.h"

#include "base/LetterKey.h"
#include "search/RussianLetters.h"

#include "text/Text.h"

namespace litomer {

namespace {

inline unsigned char byte_of(char c) {
    return static_cast<unsigned char>(c);
}

// Upper case of every byte, built once.
const std::array<unsigned char, 256>& upper_table() {
    static const std::array<unsigned char, 256> table = [] {
        std::array<unsigned char, 256> t{};
        for (int i = 0; i < 256; ++i) t[i] = byte_of(ansi_upper(static_cast<char>(i)));
        return t;
    }();
    return table;
}

}  // namespace

bool contains_letters(std::string_view key, std::string_view letters) {
    if (letters.empty()) return true;
    if (letters.size() > key.size()) return false;
    std::array<int32_t, 256> left{};
    for (char c : letters) ++left[byte_of(c)];
    size_t matched = 0;
    // Surplus characters push a count below zero and no longer match. For letters AAB and key
    // ABAC, A, B and A match and C does not, so matched is 3, the number asked.
    for (char c : key)
        if (left[byte_of(c)]-- > 0) ++matched;
    return matched == letters.size();
}

bool lacks_letters(std::string_view word, std::string_view letters) {
    for (char l : letters)
        for (char c : word)
            if (c == l) return false;
    return true;
}

LetterMultiset::LetterMultiset(std::string_view letters)
    : total_(letters.size()), mask_(letter_mask(letters)) {
    for (char c : letters) ++need_[byte_of(c)];
    left_ = need_;
    plain_ = true;
    for (char c : letters) plain_ = plain_ && byte_of(c) >= 0xC0 && byte_of(c) <= 0xDF;
    // Letters needed twice or more are listed because a mask bit shows presence, not number. A
    // fifth such letter clears plain_, which sends every key to the full test.
    for (int b = 0xC0; plain_ && b <= 0xDF; ++b) {
        if (need_[b] < 2) continue;
        if (repeated_count_ == kMostRepeated) {
            plain_ = false;  // too many to count one by one: the whole test is made
            break;
        }
        repeated_[repeated_count_++] = {static_cast<unsigned char>(b), need_[b]};
    }
}

template <bool Upper>
bool LetterMultiset::test(std::string_view key) const {
    if (total_ == 0) return true;
    if (total_ > key.size()) return false;
    const auto& up = upper_table();
    size_t matched = 0;
    for (char c : key) {
        unsigned char b = Upper ? up[byte_of(c)] : byte_of(c);
        // The count drops for every character, matched or not, so the second pass can add one back
        // for each and left_ equals need_ again. As this const test writes to left_, threads must
        // not share one object.
        if (left_[b]-- > 0) ++matched;
    }
    for (char c : key) ++left_[Upper ? up[byte_of(c)] : byte_of(c)];
    return matched == total_;
}

bool LetterMultiset::contained_in(std::string_view key) const {
    return test<false>(key);
}
bool LetterMultiset::contained_in_upper(std::string_view key) const {
    return test<true>(key);
}

bool LetterMultiset::contained_in_upper_after_mask(std::string_view key) const {
    if (total_ > key.size()) return false;
    if (plain_ && only_plain_russian_letters(key)) {
        // Then the mask told the truth of the letters given once; a letter
        // of either case is its capital.
        for (size_t r = 0; r < repeated_count_; ++r) {
            const unsigned char letter = repeated_[r].letter;
            int32_t held = 0;
            // Clearing bit 0x20 turns а (0xE0) into А (0xC0).
            for (char c : key) held += (byte_of(c) & 0xDF) == letter;
            if (held < repeated_[r].times) return false;
        }
        return true;
    }
    return test<true>(key);
}

LetterSet::LetterSet(std::string_view letters) : empty_(letters.empty()) {
    for (char c : letters) in_[byte_of(c)] = true;
}

bool LetterSet::lacked_by(std::string_view word) const {
    if (empty_) return true;
    for (char c : word)
        if (in_[byte_of(c)]) return false;
    return true;
}

bool LetterSet::lacked_by_upper(std::string_view word) const {
    if (empty_) return true;
    const auto& up = upper_table();
    for (char c : word)
        if (in_[up[byte_of(c)]]) return false;
    return true;
}

}  // namespace litomer
