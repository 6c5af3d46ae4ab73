// Closes files on one worker thread of its own. Closing the last descriptor
// of a replaced large file frees its blocks, which can take a while; the
// window need not wait for it.
#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace litomer {

class FileSystem;

class FileCloser {
  public:
    explicit FileCloser(FileSystem& fs) : fs_(fs) {}
    // Closes what is left and ends the worker.
    ~FileCloser();
    FileCloser(const FileCloser&) = delete;
    FileCloser& operator=(const FileCloser&) = delete;

    // Closes fd soon; at once, on the caller's thread, when no worker can
    // be had.
    void close_later(int fd);
    // Returns once every file handed over is closed.
    void wait_idle();

  private:
    void run();

    FileSystem& fs_;
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::vector<int> waiting_;
    bool busy_ = false;
    bool stop_ = false;
    std::thread worker_;
};

}  // namespace litomer
