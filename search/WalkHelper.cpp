#include "search/WalkHelper.h"

#include <sched.h>
#include <unistd.h>

#include <thread>
#include <utility>

#include "base/Check.h"

namespace litomer {

namespace {

// Moves the calling thread off cpu when it is running there and may run
// elsewhere, then gives it back every processor it had. A helper woken by
// its caller may be put on the caller's own processor, the other one idle:
// where the system reports no cache shared between processors it looks no
// further, and it then keeps the two threads together, each taking turns,
// for tens of milliseconds, a walk on two threads slower than on one.
void step_off(int cpu) {
    if (cpu < 0 || ::sched_getcpu() != cpu) return;
    cpu_set_t allowed;
    if (::sched_getaffinity(0, sizeof allowed, &allowed) != 0) return;
    if (!CPU_ISSET(cpu, &allowed) || CPU_COUNT(&allowed) < 2) return;
    cpu_set_t others = allowed;
    CPU_CLR(cpu, &others);
    if (::sched_setaffinity(0, sizeof others, &others) != 0) return;
    ::sched_setaffinity(0, sizeof allowed, &allowed);
}

}  // namespace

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
    caller_cpu_ = ::sched_getcpu();
    busy_ = true;
    wake_.notify_one();
    lock.unlock();
    // A helper woken on this processor waits behind this thread for its
    // turn, milliseconds at times: it is given the processor now, to step
    // off. Where it was woken elsewhere, this returns at once.
    ::sched_yield();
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
        const int caller_cpu = caller_cpu_;
        lock.unlock();
        step_off(caller_cpu);
        job();
        lock.lock();
        busy_ = false;
        done_.notify_one();
    }
}

}  // namespace litomer
