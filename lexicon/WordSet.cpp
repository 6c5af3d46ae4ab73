#include "lexicon/WordSet.h"

#include <sys/mman.h>

#include <cstring>
#include <new>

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
    rehash(words * 2);
    text_.reserve(words * 12);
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
    LITOMER_CHECK(word.size() < UINT32_MAX && text_.size() + word.size() + 2 < UINT32_MAX,
                  "WordSet holds less than 4 GiB");
    if ((count_ + 1) * 2 > slot_count_) rehash(slot_count_ * 2);
    const size_t mask = slot_count_ - 1;
    const auto tag = static_cast<uint32_t>(h >> 32);
    size_t i = slot_of(tag, slot_count_);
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
    release(slots_, slot_count_);
    slots_ = nullptr;
    slot_count_ = 0;
    count_ = 0;
    return out;
}

}  // namespace litomer::lexicon
