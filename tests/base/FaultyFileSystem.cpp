/*
 * Passes file operations on to the real file system, first checking for a fault or action a test
 * asked for. In the calls that can fail on request, enter numbers the call, and a nonzero answer
 * becomes errno and the failure value, with the real call never made. Requests by count are stored
 * as absolute call or moment numbers, so calls made before the request don't matter. Faults stay
 * until reset, while an action is used up when it runs.
 */
#include "tests/base/FaultyFileSystem.h"

#include <cerrno>
#include <cstring>

namespace litomer::test {

void FaultyFileSystem::fail(Op op, int nth, int error, bool every_later) {
    // With 4 calls made so far, nth 1 stores 5, the number enter gives the next call.
    faults_[op].push_back(Fault{calls_[op].load() + nth, error, every_later});
}

void FaultyFileSystem::fail_on(const std::string& name, Op op, int error) {
    // One error is kept per name and operation: asking again replaces it.
    path_faults_[op][name] = error;
}

void FaultyFileSystem::before(Op op, int nth, std::function<void()> action) {
    actions_[op][calls_[op].load() + nth] = std::move(action);
}

void FaultyFileSystem::at(Moment moment, std::function<void()> action, int nth) {
    const int m = static_cast<int>(moment);
    moment_actions_[m][moments_reached_[m] + nth] = std::move(action);
}

void FaultyFileSystem::reached(Moment moment) {
    const int m = static_cast<int>(moment);
    // The count goes up even when no action waits, since at() reckons from it.
    auto action = moment_actions_[m].find(++moments_reached_[m]);
    if (action == moment_actions_[m].end()) return;
    // Taken out of the map before it runs, so the action may ask for another one or reach the same
    // moment again.
    auto run = std::move(action->second);
    moment_actions_[m].erase(action);
    run();
}

// The call and moment counts are kept, so calls() still covers the whole life of the object.
void FaultyFileSystem::reset() {
    for (int op = 0; op < kOpCount; ++op) {
        faults_[op].clear();
        actions_[op].clear();
        path_faults_[op].clear();
    }
    for (auto& actions : moment_actions_) actions.clear();
    short_reads_ = 0;
    extra_size_ = 0;
}

int FaultyFileSystem::enter(Op op, const char* path) {
    const int n = ++calls_[op];
    if (path && !path_faults_[op].empty()) {
        // A path is matched by its last part: "/tmp/x/b.INI" is looked up as "b.INI", and a path
        // without a slash as it stands.
        const char* slash = std::strrchr(path, '/');
        auto f = path_faults_[op].find(slash ? slash + 1 : path);
        if (f != path_faults_[op].end()) return f->second;
    }
    auto action = actions_[op].find(n);
    if (action != actions_[op].end()) {
        auto run = std::move(action->second);
        actions_[op].erase(action);
        run();
    }
    // Checked after the action, which therefore runs even before a call that fails. With at 3 and
    // every_later, calls 3, 4, 5 and so on fail.
    for (const Fault& f : faults_[op])
        if (f.at == n || (f.every_later && n > f.at)) return f.error;
    return 0;
}

void FaultyFileSystem::inflate(struct stat* st) const {
    if (S_ISREG(st->st_mode)) st->st_size += extra_size_;
}

// The ## drops the comma when no path is given, so calls on a descriptor use the same macro.
#define LITOMER_FAULT(op, failed, ...)      \
    if (int e = enter(op, ##__VA_ARGS__)) { \
        errno = e;                          \
        return failed;                      \
    }

int FaultyFileSystem::open(const char* path, int flags, mode_t mode) {
    LITOMER_FAULT(kOpen, -1, path);
    return real_.open(path, flags, mode);
}
int FaultyFileSystem::close(int fd) {
    ++calls_[kClose];  // a close always gives the descriptor back
    return real_.close(fd);
}
ssize_t FaultyFileSystem::read(int fd, void* buf, size_t count) {
    LITOMER_FAULT(kRead, -1);
    // Only the request is cut, so the end of the file still shows as a read of 0 bytes.
    if (short_reads_ > 0 && count > short_reads_) count = short_reads_;
    return real_.read(fd, buf, count);
}
ssize_t FaultyFileSystem::writev(int fd, const iovec* parts, int count) {
    LITOMER_FAULT(kWritev, -1);
    return real_.writev(fd, parts, count);
}
int FaultyFileSystem::fdatasync(int fd) {
    LITOMER_FAULT(kFdatasync, -1);
    return real_.fdatasync(fd);
}
int FaultyFileSystem::fsync(int fd) {
    LITOMER_FAULT(kFsync, -1);
    return real_.fsync(fd);
}
void FaultyFileSystem::start_writeback(int fd, off_t offset, off_t count) {
    real_.start_writeback(fd, offset, count);
}
int FaultyFileSystem::fchmod(int fd, mode_t mode) {
    LITOMER_FAULT(kFchmod, -1);
    return real_.fchmod(fd, mode);
}
int FaultyFileSystem::rename(const char* from, const char* to) {
    // fail_on matches the old name here, not the new one.
    LITOMER_FAULT(kRename, -1, from);
    return real_.rename(from, to);
}
int FaultyFileSystem::unlink(const char* path) {
    LITOMER_FAULT(kUnlink, -1, path);
    return real_.unlink(path);
}
int FaultyFileSystem::flock(int fd, int operation) {
    LITOMER_FAULT(kFlock, -1);
    return real_.flock(fd, operation);
}
int FaultyFileSystem::stat(const char* path, struct stat* st) {
    LITOMER_FAULT(kStat, -1, path);
    int r = real_.stat(path, st);
    // A failed call leaves nothing in st to enlarge.
    if (r == 0) inflate(st);
    return r;
}
int FaultyFileSystem::lstat(const char* path, struct stat* st) {
    LITOMER_FAULT(kLstat, -1, path);
    return real_.lstat(path, st);
}
int FaultyFileSystem::fstat(int fd, struct stat* st) {
    LITOMER_FAULT(kFstat, -1);
    int r = real_.fstat(fd, st);
    if (r == 0) inflate(st);
    return r;
}
int FaultyFileSystem::mkstemp(char* name, mode_t mode) {
    LITOMER_FAULT(kMkstemp, -1);
    return real_.mkstemp(name, mode);
}
bool FaultyFileSystem::readlink(const char* path, std::string& target) {
    LITOMER_FAULT(kReadlink, false, path);
    return real_.readlink(path, target);
}
bool FaultyFileSystem::list_folder(const char* path, std::vector<std::string>& names) {
    LITOMER_FAULT(kListFolder, false, path);
    return real_.list_folder(path, names);
}

#undef LITOMER_FAULT

}  // namespace litomer::test
