/*
 * Keeps both ends of the untaken range in one atomic value, so two threads taking from opposite
 * sides cannot get the same block.
 */
#include "search/BlockClaims.h"

#include "base/Check.h"

namespace litomer {

BlockClaims::BlockClaims(size_t blocks) {
    LITOMER_CHECK(blocks <= UINT32_MAX, "a walk of more blocks than its claims can count");
    left_.store(blocks);
}

bool BlockClaims::take_first(size_t& block) {
    uint64_t left = left_.load();
    for (;;) {
        const uint64_t first = left >> 32, end = left & UINT32_MAX;
        if (first >= end) return false;
        // A failed exchange reloads left, so the next turn tests the range as it now stands.
        if (left_.compare_exchange_weak(left, ((first + 1) << 32) | end)) {
            block = first;
            return true;
        }
    }
}

bool BlockClaims::take_last(size_t& block) {
    uint64_t left = left_.load();
    for (;;) {
        const uint64_t first = left >> 32, end = left & UINT32_MAX;
        if (first >= end) return false;
        if (left_.compare_exchange_weak(left, (first << 32) | (end - 1))) {
            block = end - 1;
            return true;
        }
    }
}

void BlockClaims::give_up() {
    // Makes both halves 0, an empty range to either taker.
    left_.store(0);
}

}  // namespace litomer
