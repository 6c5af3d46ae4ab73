#include "base/Block.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

namespace litomer {

void prefer_huge_pages(void* p, size_t bytes) {
    constexpr uintptr_t kHuge = uintptr_t{2} << 20;
    uintptr_t begin = (reinterpret_cast<uintptr_t>(p) + kHuge - 1) & ~(kHuge - 1);
    uintptr_t end = (reinterpret_cast<uintptr_t>(p) + bytes) & ~(kHuge - 1);
    if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

void give_back_freed_memory() {
    ::malloc_trim(0);
}

void release_pages(void* p, size_t bytes) {
    const auto page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(p) + page - 1) & ~(page - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(p) + bytes) & ~(page - 1);
    if (end <= begin) return;
    // Not made large again in the background either (the system may merge
    // a few small pages of a range that asked for large ones into one).
    ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_NOHUGEPAGE);
    ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED);
}

Block::Block(size_t size) {
    if (size == 0) return;
    size_ = round(size);
    void* p = ::mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) {
        size_ = 0;
        throw std::bad_alloc();
    }
    data_ = static_cast<char*>(p);
    prefer_huge_pages(data_, size_);
}

Block& Block::operator=(Block&& o) noexcept {
    if (this != &o) {
        release();
        data_ = o.data_;
        size_ = o.size_;
        o.data_ = nullptr;
        o.size_ = 0;
    }
    return *this;
}

void Block::grow(size_t size) {
    if (size <= size_) return;
    if (!data_) {
        *this = Block(size);
        return;
    }
    void* p = ::mremap(data_, size_, round(size), MREMAP_MAYMOVE);
    if (p == MAP_FAILED) {
        // A block whose middle was given large pages is several mappings
        // to the system, which mremap does not move as one: a new block and
        // a copy.
        Block bigger(size);
        std::memcpy(bigger.data_, data_, size_);
        *this = std::move(bigger);
        return;
    }
    data_ = static_cast<char*>(p);
    size_ = round(size);
}

void Block::release() {
    if (data_) ::munmap(data_, size_);
    data_ = nullptr;
    size_ = 0;
}

void Appender::grow(size_t n) {
    block_.grow(std::max(block_.size() * 2, used_ + n + (size_t{64} << 10)));
}

}  // namespace litomer
