#include "search/WalkHelper.h"

#include <unistd.h>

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

BlockClaims::BlockClaims(size_t blocks) {
    LITOMER_CHECK(blocks <= UINT32_MAX, "a walk of more blocks than its claims can count");
    left_.store(blocks);
}

bool BlockClaims::take_first(size_t& block) {
    uint64_t left = left_.load();
    for (;;) {
        const uint64_t first = left >> 32, end = left & UINT32_MAX;
        if (first >= end) return false;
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
    left_.store(0);
}

}  // namespace litomer
