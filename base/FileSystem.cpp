#include "base/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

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
    int close(int fd) override { return ::close(fd); }
    ssize_t read(int fd, void* buf, size_t count) override { return ::read(fd, buf, count); }
    ssize_t writev(int fd, const iovec* parts, int count) override {
        return ::writev(fd, parts, count);
    }
    int fdatasync(int fd) override { return ::fdatasync(fd); }
    int fsync(int fd) override { return ::fsync(fd); }
    void start_writeback(int fd, off_t offset, off_t count) override {
        ::sync_file_range(fd, offset, count, SYNC_FILE_RANGE_WRITE);
    }
    int fchmod(int fd, mode_t mode) override { return ::fchmod(fd, mode); }
    int rename(const char* from, const char* to) override { return ::rename(from, to); }
    int unlink(const char* path) override { return ::unlink(path); }
    int flock(int fd, int operation) override {
        int r;
        do r = ::flock(fd, operation);
        while (r < 0 && errno == EINTR);
        return r;
    }
    int stat(const char* path, struct stat* st) override { return ::stat(path, st); }
    int lstat(const char* path, struct stat* st) override { return ::lstat(path, st); }
    int fstat(int fd, struct stat* st) override { return ::fstat(fd, st); }
    int mkstemp(char* name) override { return ::mkostemp(name, O_CLOEXEC); }
    bool readlink(const char* path, std::string& target) override {
        char buf[PATH_MAX];
        ssize_t n = ::readlink(path, buf, sizeof buf);
        if (n < 0) return false;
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
            names.emplace_back(e->d_name);
        }
        ::closedir(d);
        return true;
    }
};

}  // namespace

FileSystem& FileSystem::real() {
    static PosixFileSystem fs;
    return fs;
}

}  // namespace litomer
