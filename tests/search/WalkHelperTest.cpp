#include "search/WalkHelper.h"

#include <gtest/gtest.h>

#include <chrono>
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

// Catches a split that does not follow the pace of the threads (the faster
// gets more of the next walk), that swings to one side without bound, or
// that a walk without a measurable time upsets.
TEST(WalkHelperTest, TheFasterThreadTakesMoreOfTheNextWalk) {
    WalkHelper& helper = WalkHelper::get();
    for (int i = 0; i < 20; ++i) helper.note_pace(1000, 1ms, 1000, 2ms);  // ours twice as fast
    EXPECT_NEAR(static_cast<double>(helper.our_part(3000)), 2000, 30);
    helper.note_pace(1000, 0ms, 1000, 1ms);
    helper.note_pace(0, 1ms, 1000, 1ms);
    EXPECT_NEAR(static_cast<double>(helper.our_part(3000)), 2000, 30);
    for (int i = 0; i < 20; ++i) helper.note_pace(1000, 100ms, 1000, 1ms);  // ours far slower
    EXPECT_EQ(helper.our_part(1000), 250u);
    for (int i = 0; i < 20; ++i) helper.note_pace(1000, 1ms, 1000, 1ms);
    EXPECT_NEAR(static_cast<double>(helper.our_part(1000)), 500, 2);
}
