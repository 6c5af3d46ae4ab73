#include "lexicon/WordSet.h"

#include <sys/mman.h>

#include <algorithm>
#include <bit>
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
    release(control_, slot_count_);
}

uint8_t* WordSet::allocate(size_t slots) {
    const size_t bytes = slots * (1 + sizeof(uint32_t));
    void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    ::madvise(p, bytes, MADV_HUGEPAGE);
    return static_cast<uint8_t*>(p);
}

void WordSet::release(uint8_t* control, size_t slots) {
    if (control != nullptr) ::munmap(control, slots * (1 + sizeof(uint32_t)));
}

namespace {

constexpr uint64_t kEachByte = 0x0101010101010101ULL;

// The high bit of each byte of v that equals the byte in `of` (a byte
// repeated eight times), and no other bit.
inline uint64_t equal_bytes(uint64_t v, uint64_t of) {
    constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
    const uint64_t x = v ^ of;
    return ~(((x & kLow7) + kLow7) | x | kLow7);
}

inline uint64_t load_group(const uint8_t* control) {
    uint64_t v;
    std::memcpy(&v, control, sizeof v);
    return v;
}

// The index in its group of the byte whose high bit is the lowest set in
// bits (bytes are in memory order on a little-endian machine).
inline size_t first_byte(uint64_t bits) {
    static_assert(std::endian::native == std::endian::little, "byte i is bits 8i..8i+7");
    return static_cast<size_t>(std::countr_zero(bits)) / 8;
}

}  // namespace

void WordSet::reserve(size_t words) {
    // A table at most three quarters full; at five bytes a slot, a million
    // words take 6.7 MB.
    rehash(words / 3 * 4 + 4);
    // Address space only: pages come as written.
    if (used_ == 0 && words * 12 > text_.size()) text_ = Block(words * 12);
}

void WordSet::append(std::string_view word) {
    if (used_ + word.size() + 1 > text_.size()) {
        // Fresh memory and a copy, not Block::grow: a block of a few
        // megabytes has its middle marked for large pages, which splits it
        // into parts that mremap cannot move together.
        Block larger(std::max(text_.size() * 2, used_ + word.size() + 1 + (size_t{64} << 10)));
        if (used_ > 0) std::memcpy(larger.data(), text_.data(), used_);
        text_ = std::move(larger);
    }
    char* at = text_.data() + used_;
    std::memcpy(at, word.data(), word.size());
    at[word.size()] = '\n';
    used_ += word.size() + 1;
}

void WordSet::place(uint32_t offset, uint64_t h) {
    const size_t groups_mask = slot_count_ / kGroup - 1;
    for (size_t g = group_of(h);; g = (g + 1) & groups_mask) {
        const uint64_t free = equal_bytes(load_group(control_ + g * kGroup), 0);
        if (free == 0) continue;
        const size_t slot = g * kGroup + first_byte(free);
        control_[slot] = tag_of(h);
        offsets()[slot] = offset;
        return;
    }
}

void WordSet::rehash(size_t slots) {
    size_t want = 16;
    while (want < slots) want *= 2;
    if (want <= slot_count_) return;
    release(control_, slot_count_);
    control_ = allocate(want);  // zeroed: every slot free
    slot_count_ = want;
    // The words are in text_ one after the other: each is placed again.
    size_t start = 0;
    for (size_t k = 0; k < count_; ++k) {
        const size_t end = std::string_view(text_.data(), used_).find('\n', start);
        place(static_cast<uint32_t>(start),
              hash(std::string_view(text_.data() + start, end - start)));
        start = end + 1;
    }
}

void WordSet::prefetch(uint64_t h) const {
    if (control_ == nullptr) return;
    // The group's control bytes, and its offsets, one of which the word
    // takes when it is new: a store that misses the cache stalls as well.
    const size_t first = group_of(h) * kGroup;
    __builtin_prefetch(control_ + first);
    __builtin_prefetch(offsets() + first, 1);
}

bool WordSet::insert(std::string_view word, uint64_t h) {
    LITOMER_CHECK(word.size() < UINT32_MAX && used_ + word.size() + 2 < UINT32_MAX,
                  "WordSet holds less than 4 GiB");
    if ((count_ + 1) * 4 > slot_count_ * 3) rehash(std::max<size_t>(slot_count_ * 2, 16));
    const uint8_t tag = tag_of(h);
    const size_t groups_mask = slot_count_ / kGroup - 1;
    for (size_t g = group_of(h);; g = (g + 1) & groups_mask) {
        const uint64_t v = load_group(control_ + g * kGroup);
        for (uint64_t same = equal_bytes(v, tag * kEachByte); same != 0; same &= same - 1) {
            // A word is stored with its line feed: equal bytes followed by
            // it are the same word.
            const uint32_t offset = offsets()[g * kGroup + first_byte(same)];
            const char* at = text_.data() + offset;
            if (used_ - offset > word.size() && at[word.size()] == '\n' &&
                std::memcmp(at, word.data(), word.size()) == 0)
                return false;
        }
        const uint64_t free = equal_bytes(v, 0);
        if (free == 0) continue;
        // No slot after a free one holds the word: there are no removals.
        const size_t slot = g * kGroup + first_byte(free);
        control_[slot] = tag;
        offsets()[slot] = static_cast<uint32_t>(used_);
        append(word);
        ++count_;
        return true;
    }
}

PageText WordSet::take_text() {
    PageText out{std::move(text_), used_};
    used_ = 0;
    release(control_, slot_count_);
    control_ = nullptr;
    slot_count_ = 0;
    count_ = 0;
    return out;
}

}  // namespace litomer::lexicon
