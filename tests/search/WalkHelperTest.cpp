#include "search/WalkHelper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <numeric>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace litomer;
using namespace std::chrono_literals;

// Catches a job run on the caller's thread, or a wait that returns before
// the job has ended; jobs one after another all run.
TEST(WalkHelperTest, RunsEachJobOnItsOwnThreadAndWaitsForIt) {
    WalkHelper& helper = WalkHelper::get();
    for (int i = 0; i < 3; ++i) {
        std::thread::id ran_on;
        bool ended = false;
        helper.run([&] {
            std::this_thread::sleep_for(20ms);
            ran_on = std::this_thread::get_id();
            ended = true;
        });
        helper.wait();
        EXPECT_TRUE(ended);
        EXPECT_NE(ran_on, std::this_thread::get_id());
    }
}

// Catches a block of a shared walk taken twice or by neither thread, taken
// out of order on its side, or taken after the walk gave up: two threads
// take blocks as fast as they can, each from its end.
TEST(WalkHelperTest, EachBlockIsTakenOnceFromEitherEndUntilTheyMeet) {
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

// Catches a room for the caller's keys that a walk finds holding the keys
// of the walk before it, or that a second walk could take while the first
// still notes its keys in it (the two would mix).
TEST(WalkHelperTest, TheCallersRoomForKeysIsEmptiedForEachWalkAndHeldByOne) {
    {
        WalkHelper::CallerKeys room;
        room.keys().keys.push_back({1, 2});
        EXPECT_THROW(WalkHelper::CallerKeys second, std::logic_error);
    }
    WalkHelper::CallerKeys next;
    EXPECT_TRUE(next.keys().keys.empty());
}

// Catches a walk that notes the end of a key's words in fewer bits than a
// list of found words may count without saying so.
TEST(WalkHelperTest, AnEndBeyondWhatAFoundKeyHoldsIsRefused) {
    EXPECT_EQ(FoundKeys::end_at(FoundKeys::kLookUp - 1), FoundKeys::kLookUp - 1);
    EXPECT_THROW(FoundKeys::end_at(FoundKeys::kLookUp), std::length_error);
    EXPECT_THROW(FoundKeys::end_at(size_t{1} << 40), std::length_error);
}
