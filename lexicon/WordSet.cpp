#include "lexicon/WordSet.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "base/Check.h"

namespace litomer::lexicon {

uint64_t WordSet::hash(std::string_view word) {
    // Eight bytes at a time, each step mixed, then the end's few bytes; the
    // last mixing spreads every bit over the high half, which places a word.
    const char* p = word.data();
    const size_t n = word.size();
    uint64_t h = 0x9E3779B97F4A7C15ull ^ n;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t v;
        std::memcpy(&v, p + i, 8);
        h = (h ^ v) * 0xbf58476d1ce4e5b9ull;
        h ^= h >> 31;
    }
    if (i < n) {
        // The last eight bytes when there are as many (some taken twice: the
        // length is in h), else the few one by one.
        uint64_t v = 0;
        if (n >= 8) {
            std::memcpy(&v, p + n - 8, 8);
        } else {
            for (size_t k = i; k < n; ++k) v = v << 8 | static_cast<unsigned char>(p[k]);
        }
        h = (h ^ v) * 0x94d049bb133111ebull;
    }
    h ^= h >> 30;
    h *= 0xbf58476d1ce4e5b9ull;
    h ^= h >> 27;
    h *= 0x94d049bb133111ebull;
    h ^= h >> 31;
    return h;
}

WordSet::~WordSet() {
    release(slots_, slot_count_);
}

WordSet::Slot* WordSet::allocate(size_t slots) {
    const size_t bytes = slots * sizeof(Slot);
    void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    ::madvise(p, bytes, MADV_HUGEPAGE);
    return static_cast<Slot*>(p);
}

void WordSet::release(Slot* slots, size_t count) {
    if (slots != nullptr) ::munmap(slots, count * sizeof(Slot));
}

size_t WordSet::slot_of(uint32_t tag, size_t slots) {
    // The tag's spread bits, scaled to the table (a power of two).
    return (static_cast<uint64_t>(tag) * 0x9E3779B1u >> 7) & (slots - 1);
}

void WordSet::reserve(size_t words) {
    // A table at most three quarters full: a miss probes a few slots more
    // than at half, in the same cache lines, and the table is half as large.
    rehash(words / 3 * 4 + 4);
    text_.grow(words * 12);  // address space only: pages come as written
}

void WordSet::append(std::string_view word) {
    if (used_ + word.size() + 1 > text_.size())
        text_.grow(std::max(text_.size() * 2, used_ + word.size() + 1 + (size_t{64} << 10)));
    char* at = text_.data() + used_;
    std::memcpy(at, word.data(), word.size());
    at[word.size()] = '\n';
    used_ += word.size() + 1;
}

void WordSet::rehash(size_t slots) {
    size_t want = 16;
    while (want < slots) want *= 2;
    if (want <= slot_count_) return;
    Slot* fresh = allocate(want);  // zeroed: every slot free
    for (size_t k = 0; k < slot_count_; ++k) {
        const Slot& s = slots_[k];
        if (s.offset == 0) continue;
        size_t i = slot_of(s.tag, want);
        while (fresh[i].offset != 0) i = (i + 1) & (want - 1);
        fresh[i] = s;
    }
    release(slots_, slot_count_);
    slots_ = fresh;
    slot_count_ = want;
}

void WordSet::prefetch(uint64_t h) const {
    if (slots_ != nullptr)
        __builtin_prefetch(&slots_[slot_of(static_cast<uint32_t>(h >> 32), slot_count_)]);
}

bool WordSet::insert(std::string_view word, uint64_t h) {
    LITOMER_CHECK(word.size() < UINT32_MAX && used_ + word.size() + 2 < UINT32_MAX,
                  "WordSet holds less than 4 GiB");
    if ((count_ + 1) * 4 > slot_count_ * 3) rehash(std::max<size_t>(slot_count_ * 2, 16));
    const size_t mask = slot_count_ - 1;
    const auto tag = static_cast<uint32_t>(h >> 32);
    size_t i = slot_of(tag, slot_count_);
    while (slots_[i].offset != 0) {
        const Slot& s = slots_[i];
        // A word is stored with its line feed: equal bytes followed by it
        // are the same word.
        if (s.tag == tag) {
            const char* at = text_.data() + s.offset - 1;
            if (used_ - (s.offset - 1) > word.size() && at[word.size()] == '\n' &&
                std::memcmp(at, word.data(), word.size()) == 0)
                return false;
        }
        i = (i + 1) & mask;
    }
    slots_[i] = Slot{static_cast<uint32_t>(used_ + 1), tag};
    append(word);
    ++count_;
    return true;
}

WordText WordSet::take_text() {
    WordText out{std::move(text_), used_};
    used_ = 0;
    release(slots_, slot_count_);
    slots_ = nullptr;
    slot_count_ = 0;
    count_ = 0;
    return out;
}

}  // namespace litomer::lexicon
