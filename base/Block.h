// Memory for the large parts of the word base, taken straight from the
// system, and text appended to it.
#pragma once

#include <cstddef>
#include <cstring>

namespace litomer {

// Asks for fewer, larger pages for a table filled at once, where the system
// offers them.
void prefer_huge_pages(void* p, size_t bytes);

// Gives the free memory the general allocator kept, in whole pages, back to
// the system: after a large part of the program's memory was freed (the
// tables of a base read again), the allocator would keep much of it.
void give_back_freed_memory();

// Gives the whole pages within [p, p + bytes) back to the system (a large
// page is split) and asks for no large pages there any more: they read as
// zero when next touched, each a small page. For room not in use.
void release_pages(void* p, size_t bytes);

// A block of memory straight from the system. Its bytes read as zero until
// written, room added by grow too: the system hands out zeroed pages, and
// only as they are first touched, so a large block costs nothing until it is
// used. It goes back to the system the moment it is freed (the general
// allocator may keep large freed blocks, which would count as the program's
// memory). Sizes are rounded up to whole pages. Raises std::bad_alloc when
// the system refuses.
class Block {
  public:
    Block() = default;
    explicit Block(size_t size);
    ~Block() { release(); }
    Block(Block&& o) noexcept : data_(o.data_), size_(o.size_) {
        o.data_ = nullptr;
        o.size_ = 0;
    }
    Block& operator=(Block&& o) noexcept;
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;

    // Null for an empty block.
    char* data() const { return data_; }
    size_t size() const { return size_; }
    // Room for at least size bytes, keeping what is there (it may move).
    void grow(size_t size);

  private:
    static size_t round(size_t size) { return (size + 4095) & ~size_t{4095}; }
    void release();
    char* data_ = nullptr;
    size_t size_ = 0;
};

// Text appended to a Block, which grows as needed.
class Appender {
  public:
    explicit Appender(Block& block) : block_(block) {}
    void append(const char* p, size_t n) {
        if (n == 0) return;  // an empty block has no address to copy to
        if (used_ + n > block_.size()) grow(n);
        std::memcpy(block_.data() + used_, p, n);
        used_ += n;
    }
    bool empty() const { return used_ == 0; }
    char* data() const { return block_.data(); }
    size_t size() const { return used_; }
    void clear() { used_ = 0; }

  private:
    void grow(size_t n);
    Block& block_;
    size_t used_ = 0;
};

}  // namespace litomer
