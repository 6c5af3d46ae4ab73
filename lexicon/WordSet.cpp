#include "lexicon/WordSet.h"

#include <cstring>

#include "base/Check.h"

namespace litomer::lexicon {

uint64_t WordSet::hash(std::string_view word) {
    // FNV-1a over the bytes, then mixed so the low bits spread.
    uint64_t h = 0xcbf29ce484222325ull;
    for (const char c : word) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
    h ^= h >> 29;
    h *= 0xbf58476d1ce4e5b9ull;
    h ^= h >> 32;
    return h;
}

size_t WordSet::slot_of(uint32_t tag, size_t slots) {
    // The tag's spread bits, scaled to the table (a power of two).
    return (static_cast<uint64_t>(tag) * 0x9E3779B1u >> 7) & (slots - 1);
}

void WordSet::reserve(size_t words) {
    rehash(words * 2);
    text_.reserve(words * 12);
}

void WordSet::rehash(size_t slots) {
    size_t want = 16;
    while (want < slots) want *= 2;
    if (want > slots_.size()) {
        const std::vector<Slot> old = std::move(slots_);
        slots_.assign(want, Slot{0, 0});
        for (const Slot& s : old) {
            if (s.offset == 0) continue;
            size_t i = slot_of(s.tag, slots_.size());
            while (slots_[i].offset != 0) i = (i + 1) & (slots_.size() - 1);
            slots_[i] = s;
        }
    }
}

void WordSet::prefetch(uint64_t h) const {
    if (!slots_.empty())
        __builtin_prefetch(&slots_[slot_of(static_cast<uint32_t>(h >> 32), slots_.size())]);
}

bool WordSet::insert(std::string_view word, uint64_t h) {
    LITOMER_CHECK(word.size() < UINT32_MAX && text_.size() + word.size() + 2 < UINT32_MAX,
                  "WordSet holds less than 4 GiB");
    if ((count_ + 1) * 2 > slots_.size()) rehash(slots_.size() * 2);
    const size_t mask = slots_.size() - 1;
    const auto tag = static_cast<uint32_t>(h >> 32);
    size_t i = slot_of(tag, slots_.size());
    while (slots_[i].offset != 0) {
        const Slot& s = slots_[i];
        // A word is stored with its line feed: equal bytes followed by it
        // are the same word.
        if (s.tag == tag) {
            const char* at = text_.data() + s.offset - 1;
            if (text_.size() - (s.offset - 1) > word.size() && at[word.size()] == '\n' &&
                std::memcmp(at, word.data(), word.size()) == 0)
                return false;
        }
        i = (i + 1) & mask;
    }
    slots_[i] = Slot{static_cast<uint32_t>(text_.size() + 1), tag};
    text_.append(word);
    text_.push_back('\n');
    ++count_;
    return true;
}

std::string WordSet::take_text() {
    std::string out = std::move(text_);
    text_.clear();
    slots_.clear();
    count_ = 0;
    return out;
}

}  // namespace litomer::lexicon
