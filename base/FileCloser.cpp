/*
 * Descriptors pass from close_later to one worker thread through waiting_, guarded by mutex_. The
 * first call starts the worker, which closes each batch with the mutex free, so a slow close does
 * not hold up callers handing over more.
 */
#include "base/FileCloser.h"

#include <system_error>

#include "base/FileSystem.h"

namespace litomer {

FileCloser::~FileCloser() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    if (worker_.joinable()) worker_.join();
    for (int fd : waiting_) fs_.close(fd);
}

void FileCloser::close_later(int fd) {
    if (!worker_.joinable()) {
        try {
            worker_ = std::thread([this] { run(); });
        } catch (const std::system_error&) {
            fs_.close(fd);  // no thread to be had: the caller waits instead
            return;
        }
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        waiting_.push_back(fd);
    }
    wake_.notify_one();
}

void FileCloser::wait_idle() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return waiting_.empty() && !busy_; });
}

void FileCloser::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stop_ || !waiting_.empty(); });
        // Files still waiting when stop_ is set are closed first.
        if (waiting_.empty()) return;  // stopped with nothing left
        std::vector<int> fds;
        fds.swap(waiting_);
        // Set under the same lock as the swap: wait_idle would otherwise find waiting_ empty while
        // these files are still being closed.
        busy_ = true;
        lock.unlock();
        for (int fd : fds) fs_.close(fd);
        lock.lock();
        busy_ = false;
        idle_.notify_all();
    }
}

}  // namespace litomer
