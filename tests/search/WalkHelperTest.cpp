#include "search/WalkHelper.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <thread>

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
