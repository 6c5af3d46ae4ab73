// The letter keys of some bucket sections, gathered by a search. It holds
// where each key stands in the base rather than a copy of it, so gathering a
// million keys copies no text.
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

#include "base/IniFile.h"

namespace litomer {

// An allocator whose resize leaves new numbers as they are: the key list
// writes each at once, and a million keys need not be zeroed first.
template <class T>
struct UninitializedAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = UninitializedAllocator<U>;
    };
    UninitializedAllocator() = default;
    template <class U>
    UninitializedAllocator(const UninitializedAllocator<U>&) noexcept {}
    template <class U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

class KeyList {
  public:
    void clear() {
        lines_.clear();
        letters_.clear();
    }
    size_t size() const { return lines_.size(); }
    bool empty() const { return lines_.empty(); }
    // The i-th key; the empty text when the base was read again from disk
    // since the key was gathered.
    std::string_view operator[](size_t i) const;
    // letter_mask of the i-th key (every bit when the key is gone).
    uint32_t letters(size_t i) const { return current() ? letters_[i] : ~uint32_t{0}; }
    // letter_mask of every key, in list order, while current().
    const uint32_t* letter_masks() const { return letters_.data(); }
    // The line of the base the i-th key stands on.
    uint32_t line(size_t i) const { return lines_[i]; }
    // Whether the lines are still those of the base as it is in memory.
    bool current() const { return ini_ && generation_ == ini_->load_generation(); }

    // Asks for the i-th key's record (text: its text) to be fetched from
    // memory ahead of its turn in a scan; the text only once the record is
    // there, or the scan waits for the record.
    void fetch_ahead(size_t i, bool text) const {
        if (current()) ini_->fetch_ahead(lines_[i], text);
    }

  private:
    friend class IniFile;
    friend class KeyCursor;

    const IniFile* ini_ = nullptr;
    uint64_t generation_ = 0;
    std::vector<uint32_t, UninitializedAllocator<uint32_t>> lines_;
    // Taken when gathered: a key never changes.
    std::vector<uint32_t, UninitializedAllocator<uint32_t>> letters_;
};

}  // namespace litomer
