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
            const std::string_view w(text_.data() + s.offset - 1, s.length);
            size_t i = hash(w) & (slots_.size() - 1);
            while (slots_[i].offset != 0) i = (i + 1) & (slots_.size() - 1);
            slots_[i] = s;
        }
    }
}

bool WordSet::insert(std::string_view word) {
    LITOMER_CHECK(word.size() < UINT32_MAX && text_.size() + word.size() + 2 < UINT32_MAX,
                  "WordSet holds less than 4 GiB");
    if ((count_ + 1) * 2 > slots_.size()) rehash(slots_.size() * 2);
    const size_t mask = slots_.size() - 1;
    size_t i = hash(word) & mask;
    while (slots_[i].offset != 0) {
        const Slot& s = slots_[i];
        if (s.length == word.size() &&
            std::memcmp(text_.data() + s.offset - 1, word.data(), word.size()) == 0)
            return false;
        i = (i + 1) & mask;
    }
    slots_[i] = Slot{static_cast<uint32_t>(text_.size() + 1), static_cast<uint32_t>(word.size())};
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
