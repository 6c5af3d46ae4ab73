// A walk over a KeyList from the last key to the first, for a scan that tests
// closely only the keys whose letter_mask holds certain letters. It asks for
// such keys to be fetched from memory a few turns ahead of their own, so the
// scan seldom waits on memory.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/Check.h"
#include "base/KeyList.h"

namespace litomer {

class KeyCursor {
  public:
    // Stands before the last key of keys. need: the letter_mask bits a key
    // must have to pass. keys must outlive the cursor and keep its size while
    // the cursor walks it.
    KeyCursor(const KeyList& keys, uint32_t need)
        : keys_(keys), need_(need), count_(keys.size()), next_(keys.size()) {}

    // Moves to the key before the current one (at first, to the last key);
    // false when there is none.
    bool next() {
        LITOMER_CHECK(keys_.size() == count_, "key list changed under its cursor");
        if (next_ == 0) return false;
        at_ = --next_;
        // The record of a key kRecordAhead turns ahead is fetched first, its
        // text when it is kTextAhead turns ahead.
        if (at_ >= kRecordAhead && passes(at_ - kRecordAhead))
            keys_.fetch_ahead(at_ - kRecordAhead, false);
        if (at_ >= kTextAhead && passes(at_ - kTextAhead))
            keys_.fetch_ahead(at_ - kTextAhead, true);
        return true;
    }
    // Index in the list of the current key.
    size_t index() const { return at_; }
    // Whether the current key's letter_mask holds every bit of need (true for
    // a key that is gone: see KeyList::letters).
    bool passes() const { return passes(at_); }

  private:
    static constexpr size_t kRecordAhead = 32;
    static constexpr size_t kTextAhead = 16;

    bool passes(size_t i) const { return (keys_.letters(i) & need_) == need_; }

    const KeyList& keys_;
    const uint32_t need_;
    const size_t count_;
    size_t next_;
    size_t at_ = 0;
};

}  // namespace litomer
