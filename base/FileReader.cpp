#include "base/FileReader.h"

#include <fcntl.h>

#include <cerrno>
#include <cstring>

#include "base/Check.h"
#include "base/FileSystem.h"

namespace litomer {

namespace {

[[noreturn]] void fail(int error) {
    throw ReadError(std::strerror(error));
}

void require_regular(const struct stat& st) {
    if (S_ISREG(st.st_mode)) return;
    if (S_ISDIR(st.st_mode)) fail(EISDIR);
    throw ReadError("not a regular file");
}

}  // namespace

bool FileReader::open(const char* path, size_t max_size) {
    close();
    size_ = done_ = 0;
    ended_early_ = false;
    stamp_ = FileStamp{};
    struct stat st {};
    if (fs_.stat(path, &st) != 0) {
        // A missing file, or a path below something that is no folder.
        if (errno == ENOENT || errno == ENOTDIR) return false;
        fail(errno);
    }
    require_regular(st);
    // Not blocking: should the path be swapped for a FIFO after the check,
    // the open still returns at once, and the check after it refuses it.
    int fd = fs_.open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return false;  // removed since
        fail(errno);
    }
    fd_ = fd;
    if (fs_.fstat(fd_, &st) != 0) {
        int e = errno;
        close();
        fail(e);
    }
    try {
        require_regular(st);
        if (static_cast<unsigned long long>(st.st_size) > max_size) fail(EFBIG);
    } catch (...) {
        close();
        throw;
    }
    size_ = static_cast<size_t>(st.st_size);
    stamp_ = FileStamp::of(st);
    return true;
}

size_t FileReader::read_some(char* dst, size_t budget) {
    LITOMER_CHECK(fd_ >= 0, "read_some on a file not open");
    const size_t stop = done_ + std::min(budget, size_ - done_);
    while (done_ < stop) {
        ssize_t r = fs_.read(fd_, dst + done_, stop - done_);
        if (r < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            int e = errno;
            close();
            fail(e);
        }
        if (r == 0) {
            // Shorter than it was when opened: someone changed it meanwhile.
            ended_early_ = true;
            size_ = done_;
            break;
        }
        done_ += static_cast<size_t>(r);
    }
    return done_;
}

bool FileReader::unchanged() {
    LITOMER_CHECK(done(), "unchanged() before the reading is done");
    if (fd_ < 0) return !ended_early_;
    struct stat st {};
    bool same = !ended_early_ && fs_.fstat(fd_, &st) == 0 && FileStamp::of(st) == stamp_;
    close();
    return same;
}

void FileReader::close() {
    if (fd_ >= 0) fs_.close(fd_);
    fd_ = -1;
}

}  // namespace litomer
