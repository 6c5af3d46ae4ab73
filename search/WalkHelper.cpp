#include "search/WalkHelper.h"

#include <unistd.h>

#include <algorithm>
#include <thread>
#include <utility>

#include "base/Check.h"

namespace litomer {

WalkHelper& WalkHelper::get() {
    static WalkHelper* helper = new WalkHelper;
    return *helper;
}

WalkHelper::CallerKeys::CallerKeys() : helper_(get()) {
    LITOMER_CHECK(!helper_.caller_keys_held_, "two walks hold the caller's room for keys");
    helper_.caller_keys_held_ = true;
    helper_.caller_keys_.clear();
}

WalkHelper::CallerKeys::~CallerKeys() {
    helper_.caller_keys_held_ = false;
}

void WalkHelper::run(std::function<void()> job) {
    std::unique_lock<std::mutex> lock(mutex_);
    LITOMER_CHECK(!busy_, "a walk helper's job run before the last one was waited for");
    if (owner_ != 0 && owner_ != ::getpid()) {
        // A forked child has no helper thread: the job is done here.
        lock.unlock();
        job();
        return;
    }
    if (owner_ == 0) {
        owner_ = ::getpid();
        std::thread(&WalkHelper::loop, this).detach();
    }
    job_ = std::move(job);
    busy_ = true;
    wake_.notify_one();
}

void WalkHelper::wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return !busy_; });
}

size_t WalkHelper::our_part(size_t count) const {
    return static_cast<size_t>(static_cast<double>(count) * our_share_);
}

void WalkHelper::note_pace(size_t ours, std::chrono::steady_clock::duration our_time, size_t theirs,
                           std::chrono::steady_clock::duration their_time) {
    if (ours == 0 || theirs == 0 || our_time.count() <= 0 || their_time.count() <= 0) return;
    // Keys per unit of time on each thread; the share that would have ended
    // both at once, half taken in to smooth out a walk disturbed by chance.
    const double our_pace = static_cast<double>(ours) / static_cast<double>(our_time.count());
    const double their_pace = static_cast<double>(theirs) / static_cast<double>(their_time.count());
    const double share = our_pace / (our_pace + their_pace);
    our_share_ = std::clamp((our_share_ + share) / 2, 0.25, 0.75);
}

void WalkHelper::loop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return busy_; });
        std::function<void()> job = std::move(job_);
        lock.unlock();
        job();
        lock.lock();
        busy_ = false;
        done_.notify_one();
    }
}

}  // namespace litomer
