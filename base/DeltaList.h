// A list of 32-bit numbers kept as the differences between neighbours, a
// byte or two each where they rise or fall by little: the places of an
// import's words and the line ids of a bucket take about a byte each instead
// of four. Read in order; the last one and the count are at hand.
//
// Bytes is where the bytes are kept: a vector for a short list, a deque for
// a long one that must grow without moving (a vector doubling a million
// bytes holds both copies for a moment).
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <iterator>
#include <vector>

#include "base/Check.h"

namespace litomer {

template <class Bytes>
class DeltaList {
  public:
    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    // Bytes held (for the tests of its size).
    size_t bytes() const { return bytes_.size(); }
    uint32_t back() const {
        LITOMER_CHECK(count_ > 0, "DeltaList: the last of none");
        return last_;
    }

    void push_back(uint32_t v) {
        const int64_t step = int64_t{v} - int64_t{last_};
        // Zigzag: small steps either way make small numbers.
        uint64_t z = step < 0 ? (uint64_t(-step) << 1) - 1 : uint64_t(step) << 1;
        while (z >= 0x80) {
            bytes_.push_back(static_cast<uint8_t>(z | 0x80));
            z >>= 7;
        }
        bytes_.push_back(static_cast<uint8_t>(z));
        last_ = v;
        ++count_;
    }
    // Room for n bytes (a list kept in a vector).
    void reserve(size_t n) { bytes_.reserve(n); }
    // Removes the first n numbers (n <= size()).
    void pop_front(size_t n) {
        LITOMER_CHECK(n <= count_, "DeltaList: more numbers dropped than held");
        size_t at = 0;
        for (size_t k = 0; k < n; ++k) first_ = step(first_, at);
        bytes_.erase(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(at));
        count_ -= n;
        if (count_ == 0) clear();
    }
    void clear() {
        bytes_ = {};
        count_ = 0;
        first_ = last_ = 0;
    }

    class Iterator {
      public:
        using iterator_category = std::input_iterator_tag;
        using value_type = uint32_t;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = uint32_t;
        Iterator(const DeltaList* list, size_t i) : list_(list), i_(i), value_(list->first_) {
            if (i_ < list_->count_) value_ = list_->step(value_, at_);
        }
        // The numbers first, first + 1, ... read as a list would be: place i
        // of them (a run of numbers kept as its start alone).
        static Iterator counting(uint32_t first, size_t i) {
            return Iterator(first + static_cast<uint32_t>(i), i);
        }
        uint32_t operator*() const { return value_; }
        Iterator& operator++() {
            ++i_;
            if (list_ == nullptr)
                ++value_;
            else if (i_ < list_->count_)
                value_ = list_->step(value_, at_);
            return *this;
        }
        bool operator==(const Iterator& o) const { return i_ == o.i_; }
        bool operator!=(const Iterator& o) const { return i_ != o.i_; }

      private:
        Iterator(uint32_t value, size_t i) : list_(nullptr), i_(i), value_(value) {}
        const DeltaList* list_;  // null: counting
        size_t i_;
        size_t at_ = 0;  // where the next difference begins
        uint32_t value_;
    };
    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, count_}; }

  private:
    // The number after from, whose difference begins at byte at (moved past it).
    uint32_t step(uint32_t from, size_t& at) const {
        uint64_t z = 0;
        for (unsigned shift = 0;; shift += 7) {
            LITOMER_CHECK(at < bytes_.size() && shift < 64, "DeltaList: a difference cut short");
            const uint8_t b = bytes_[at++];
            z |= uint64_t{b & 0x7Fu} << shift;
            if ((b & 0x80) == 0) break;
        }
        const int64_t d =
            (z & 1) ? -static_cast<int64_t>((z + 1) >> 1) : static_cast<int64_t>(z >> 1);
        return static_cast<uint32_t>(int64_t{from} + d);
    }

    Bytes bytes_;
    size_t count_ = 0;
    uint32_t first_ = 0;  // the number before the first (the differences start from it)
    uint32_t last_ = 0;   // the last number pushed
};

// A short list (a section's line ids).
using SmallDeltaList = DeltaList<std::vector<uint8_t>>;
// A long list that grows without moving (a batch's word places).
using LongDeltaList = DeltaList<std::deque<uint8_t>>;

}  // namespace litomer
