// The system's file operations, with faults a test asks for: the nth call of
// an operation fails with a given error, reads return fewer bytes than asked,
// an action (another writer, say) runs just before a call or at a named
// moment of a write, a file's size is reported larger than it is.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <vector>

#include "base/FileSystem.h"

namespace litomer::test {

class FaultyFileSystem final : public FileSystem {
  public:
    enum Op {
        kOpen,
        kClose,
        kRead,
        kWritev,
        kFdatasync,
        kFsync,
        kFchmod,
        kRename,
        kUnlink,
        kFlock,
        kStat,
        kLstat,
        kFstat,
        kMkstemp,
        kReadlink,
        kListFolder,
        kOpCount
    };

    // The nth call of op from now (1 is the next) fails with error; with
    // every_later, that call and all after it do.
    void fail(Op op, int nth, int error, bool every_later = false);
    // Every call of op on a path whose last part is name fails with error
    // (for the calls that take a path).
    void fail_on(const std::string& name, Op op, int error);
    // Runs action just before the nth call of op from now.
    void before(Op op, int nth, std::function<void()> action);
    // Runs action when the base next reaches moment (see
    // FileSystem::Moment); with nth, at the nth time from now.
    void at(Moment moment, std::function<void()> action, int nth = 1);
    // Each read returns at most n bytes (0: as many as asked).
    void short_reads(size_t n) { short_reads_ = n; }
    // stat and fstat report regular files this much larger than they are.
    void inflate_sizes(off_t extra) { extra_size_ = extra; }
    // Calls of op so far.
    int calls(Op op) const { return calls_[op].load(); }
    // Forgets every fault asked for.
    void reset();

    void reached(Moment moment) override;
    int open(const char* path, int flags, mode_t mode = 0) override;
    int close(int fd) override;
    ssize_t read(int fd, void* buf, size_t count) override;
    ssize_t writev(int fd, const iovec* parts, int count) override;
    int fdatasync(int fd) override;
    int fsync(int fd) override;
    void start_writeback(int fd, off_t offset, off_t count) override;
    int fchmod(int fd, mode_t mode) override;
    int rename(const char* from, const char* to) override;
    int unlink(const char* path) override;
    int flock(int fd, int operation) override;
    int stat(const char* path, struct stat* st) override;
    int lstat(const char* path, struct stat* st) override;
    int fstat(int fd, struct stat* st) override;
    int mkstemp(char* name, mode_t mode) override;
    bool readlink(const char* path, std::string& target) override;
    bool list_folder(const char* path, std::vector<std::string>& names) override;

  private:
    struct Fault {
        int at;  // the call number that fails
        int error;
        bool every_later;
    };
    // Counts a call of op; runs its action; the error it is to fail with, or 0.
    // (Not for close, which runs on the closer's thread too.)
    int enter(Op op, const char* path = nullptr);
    void inflate(struct stat* st) const;

    FileSystem& real_ = FileSystem::real();
    // Counted atomically: files are closed on the closer's thread too.
    std::atomic<int> calls_[kOpCount] = {};
    std::vector<Fault> faults_[kOpCount];
    std::map<int, std::function<void()>> actions_[kOpCount];
    std::map<std::string, int> path_faults_[kOpCount];
    static constexpr int kMoments = 4;
    int moments_reached_[kMoments] = {};
    std::map<int, std::function<void()>> moment_actions_[kMoments];
    size_t short_reads_ = 0;
    off_t extra_size_ = 0;
};

}  // namespace litomer::test
