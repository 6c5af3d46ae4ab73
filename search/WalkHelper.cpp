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

}  // namespace litomer
