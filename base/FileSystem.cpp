/*
 * Carries out the file operations of the word base with the system's own calls, handed out through
 * a single shared object. Most methods pass their arguments straight on and leave errno as the
 * call set it. Opening and locking are repeated when a signal interrupts them, while reads and
 * writes return EINTR or a short count to the caller. Only temporary names, link targets and
 * folder listings need steps of their own here.
 */
#include "base/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstring>
#include <random>

namespace litomer {

namespace {

class PosixFileSystem final : public FileSystem {
  public:
    int open(const char* path, int flags, mode_t mode) override {
        int fd;
        do fd = ::open(path, flags, mode);
        while (fd < 0 && errno == EINTR);
        return fd;
    }
    // Not repeated on EINTR: Linux has freed the descriptor by then, and a second close could hit
    // one that another thread just opened.
    int close(int fd) override { return ::close(fd); }
    ssize_t read(int fd, void* buf, size_t count) override { return ::read(fd, buf, count); }
    ssize_t writev(int fd, const iovec* parts, int count) override {
        return ::writev(fd, parts, count);
    }
    int fdatasync(int fd) override { return ::fdatasync(fd); }
    int fsync(int fd) override { return ::fsync(fd); }
    // Starts the writing without making the data durable; that still takes fdatasync or fsync.
    void start_writeback(int fd, off_t offset, off_t count) override {
        ::sync_file_range(fd, offset, count, SYNC_FILE_RANGE_WRITE);
    }
    int fchmod(int fd, mode_t mode) override { return ::fchmod(fd, mode); }
    int rename(const char* from, const char* to) override { return ::rename(from, to); }
    int unlink(const char* path) override { return ::unlink(path); }
    int flock(int fd, int operation) override {
        int r;
        // Only EINTR loops, so a LOCK_NB request still fails at once with EWOULDBLOCK.
        do r = ::flock(fd, operation);
        while (r < 0 && errno == EINTR);
        return r;
    }
    int stat(const char* path, struct stat* st) override { return ::stat(path, st); }
    int lstat(const char* path, struct stat* st) override { return ::lstat(path, st); }
    int fstat(int fd, struct stat* st) override { return ::fstat(fd, st); }
    int mkstemp(char* name, mode_t mode) override {
        // As mkostemp, with the permissions given instead of 0600.
        const size_t length = std::strlen(name);
        if (length < 6 || std::strcmp(name + length - 6, "XXXXXX") != 0) {
            errno = EINVAL;
            return -1;
        }
        static const char kLetters[] =
            "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        std::random_device seed;
        std::mt19937_64 next(
            (static_cast<uint64_t>(seed()) << 32) ^ static_cast<uint64_t>(::getpid()) ^
            static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
        for (int attempt = 0; attempt < 1000; ++attempt) {
            uint64_t bits = next();
            // Writes the number's six lowest base-62 digits, lowest first: 63 gives "bbaaaa".
            for (size_t i = length - 6; i < length; ++i, bits /= 62) name[i] = kLetters[bits % 62];
            // O_EXCL makes creation fail if the name exists, so another writer's file is never
            // opened; only that failure earns a new name.
            const int fd = ::open(name, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
            if (fd >= 0 || errno != EEXIST) return fd;
        }
        errno = EEXIST;
        return -1;
    }
    bool readlink(const char* path, std::string& target) override {
        char buf[PATH_MAX];
        ssize_t n = ::readlink(path, buf, sizeof buf);
        if (n < 0) return false;
        // readlink cuts a long target without saying so, so a full buffer counts as too long, and
        // target stays untouched.
        if (static_cast<size_t>(n) == sizeof buf) {
            errno = ENAMETOOLONG;
            return false;
        }
        target.assign(buf, static_cast<size_t>(n));
        return true;
    }
    bool list_folder(const char* path, std::vector<std::string>& names) override {
        DIR* d = ::opendir(path);
        if (!d) return false;
        while (dirent* e = ::readdir(d)) {
            if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
            // The name is copied because the next readdir may overwrite the entry.
            names.emplace_back(e->d_name);
        }
        ::closedir(d);
        return true;
    }
};

}  // namespace

FileSystem& FileSystem::real() {
    // Built on first use, which C++ makes safe between threads; it has no fields, so callers share
    // no state through it.
    static PosixFileSystem fs;
    return fs;
}

}  // namespace litomer
