#include "search/WalkHelper.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <atomic>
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

// Catches a helper that runs its job on the processor its caller is busy on
// while another is free, the two threads of a walk taking turns on one,
// or one that stays bound to a processor after it moved: the helper last
// ran on the caller's processor, the caller is held there and busy, and
// the job runs elsewhere, free to run anywhere.
TEST(WalkHelperTest, AJobRunsOffTheCallersBusyProcessor) {
    cpu_set_t allowed;
    ASSERT_EQ(::sched_getaffinity(0, sizeof allowed, &allowed), 0);
    if (CPU_COUNT(&allowed) < 2) GTEST_SKIP() << "one processor only";
    const int here = ::sched_getcpu();
    cpu_set_t only_here;
    CPU_ZERO(&only_here);
    CPU_SET(here, &only_here);
    WalkHelper& helper = WalkHelper::get();
    // The helper last ran here.
    helper.run([&] {
        ::sched_setaffinity(0, sizeof only_here, &only_here);
        ::sched_setaffinity(0, sizeof allowed, &allowed);
    });
    helper.wait();
    ASSERT_EQ(::sched_setaffinity(0, sizeof only_here, &only_here), 0);
    for (int round = 0; round < 5; ++round) {
        std::atomic<int> ran_on{-1};
        int free_on = 0;
        helper.run([&] {
            cpu_set_t mask;
            ::sched_getaffinity(0, sizeof mask, &mask);
            free_on = CPU_COUNT(&mask);
            ran_on = ::sched_getcpu();
        });
        while (ran_on.load() < 0) {
        }
        helper.wait();
        EXPECT_NE(ran_on.load(), here) << "round " << round;
        EXPECT_EQ(free_on, CPU_COUNT(&allowed)) << "round " << round;
        // Back here for the next round.
        helper.run([&] {
            ::sched_setaffinity(0, sizeof only_here, &only_here);
            ::sched_setaffinity(0, sizeof allowed, &allowed);
        });
        helper.wait();
    }
    ::sched_setaffinity(0, sizeof allowed, &allowed);
}
