/*
 * Reads a file in budgeted pieces into the caller's buffer, then tells whether it stayed the same
 * meanwhile. A successful open fixes the size and stamp, read_some is called until done() holds,
 * and unchanged compares the stamp with a fresh one taken from the same descriptor.
 */
#include "base/FileReader.h"

#include <fcntl.h>

#include <cerrno>
#include <cstring>

#include "base/Check.h"
#include "base/FileSystem.h"
#include "base/RegularFile.h"

namespace litomer {

namespace {

[[noreturn]] void fail(int error) {
    throw ReadError(std::strerror(error));
}

}  // namespace

bool FileReader::open(const char* path, size_t max_size) {
    close();
    size_ = done_ = 0;
    ended_early_ = false;
    stamp_ = FileStamp{};
    const OpenedFile f = open_regular_file(fs_, path);
    if (f.fd < 0) {
        // A folder goes on to fail(), which gives the system's own text for EISDIR.
        if (f.not_regular && f.error != EISDIR) throw ReadError("not a regular file");
        // A missing file, a path below something that is no folder, or a
        // file removed since the check.
        if (f.error == ENOENT || f.error == ENOTDIR) return false;
        fail(f.error);
    }
    fd_ = f.fd;
    if (static_cast<unsigned long long>(f.st.st_size) > max_size) {
        close();
        fail(EFBIG);
    }
    size_ = static_cast<size_t>(f.st.st_size);
    stamp_ = FileStamp::of(f.st);
    return true;
}

size_t FileReader::read_some(char* dst, size_t budget) {
    LITOMER_CHECK(fd_ >= 0, "read_some on a file not open");
    // With size_ 100, done_ 80 and a budget of 50, stop is 100: bytes added after open are not
    // read, so dst needs no more than size() bytes.
    const size_t stop = done_ + std::min(budget, size_ - done_);
    while (done_ < stop) {
        const ssize_t r = read_retrying(fs_, fd_, dst + done_, stop - done_);
        if (r < 0) {
            // Kept before close(), which may change errno.
            const int e = errno;
            close();
            fail(e);
        }
        if (r == 0) {
            // Shorter than it was when opened: someone changed it meanwhile.
            ended_early_ = true;
            // Makes done() true, so a caller looping on it stops.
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
