// Who takes which block of a walk shared by two threads (see
// find_passed_keys_on_two_threads in search/KeyScan.h).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace litomer {

// The blocks of a walk that two threads share: one takes them from the
// first on, the other from the last back, until the two meet. Each block is
// taken once, by one of them; either may give up the blocks not taken yet
// (after a failure), and then neither takes another.
class BlockClaims {
  public:
    // Blocks 0 to blocks - 1; blocks is below 2^32.
    explicit BlockClaims(size_t blocks);
    // The first block not taken yet; false when none is left.
    bool take_first(size_t& block);
    // The last block not taken yet; false when none is left.
    bool take_last(size_t& block);
    void give_up();

  private:
    // The first block not taken, in the high half, and one past the last
    // not taken, in the low half: both change in one step.
    std::atomic<uint64_t> left_;
};

}  // namespace litomer
