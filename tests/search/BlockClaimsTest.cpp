#include "search/BlockClaims.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace litomer;

// Catches a block of a shared walk taken twice or by neither thread, taken
// out of order on its side, or taken after the walk gave up: two threads
// take blocks as fast as they can, each from its end.
TEST(BlockClaimsTest, EachBlockIsTakenOnceFromEitherEndUntilTheyMeet) {
    for (size_t blocks : {size_t{0}, size_t{1}, size_t{2}, size_t{5000}}) {
        SCOPED_TRACE(blocks);
        BlockClaims claims(blocks);
        std::vector<size_t> firsts, lasts;
        std::thread other([&] {
            size_t b = 0;
            while (claims.take_last(b)) lasts.push_back(b);
        });
        size_t b = 0;
        while (claims.take_first(b)) firsts.push_back(b);
        other.join();
        EXPECT_TRUE(std::is_sorted(firsts.begin(), firsts.end()));
        EXPECT_TRUE(std::is_sorted(lasts.rbegin(), lasts.rend()));
        std::vector<size_t> all = firsts;
        all.insert(all.end(), lasts.rbegin(), lasts.rend());
        std::vector<size_t> expected(blocks);
        std::iota(expected.begin(), expected.end(), size_t{0});
        EXPECT_EQ(all, expected);
    }
    BlockClaims claims(10);
    size_t b = 0;
    ASSERT_TRUE(claims.take_first(b));
    ASSERT_TRUE(claims.take_last(b));
    EXPECT_EQ(b, 9u);
    claims.give_up();
    EXPECT_FALSE(claims.take_first(b));
    EXPECT_FALSE(claims.take_last(b));
    EXPECT_THROW(BlockClaims(size_t{1} << 32), std::logic_error);
}
