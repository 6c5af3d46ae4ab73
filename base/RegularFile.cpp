#include "base/RegularFile.h"

#include <fcntl.h>

#include <cerrno>

#include "base/FileSystem.h"

namespace litomer {

namespace {

// False (and the reason in f) when st is no regular file.
bool regular(const struct stat& st, OpenedFile& f) {
    if (S_ISREG(st.st_mode)) return true;
    f.not_regular = true;
    f.error = S_ISDIR(st.st_mode) ? EISDIR : 0;
    return false;
}

}  // namespace

OpenedFile open_regular_file(FileSystem& fs, const char* path) {
    OpenedFile f;
    if (fs.stat(path, &f.st) != 0) {
        f.error = errno;
        return f;
    }
    if (!regular(f.st, f)) return f;
    // Not blocking: should the path be swapped for a FIFO after the check,
    // the open still returns at once, and the check after it refuses it.
    const int fd = fs.open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        f.error = errno;
        return f;
    }
    if (fs.fstat(fd, &f.st) != 0) {
        f.error = errno;
        fs.close(fd);
        return f;
    }
    if (!regular(f.st, f)) {
        fs.close(fd);
        return f;
    }
    f.fd = fd;
    return f;
}

ssize_t read_retrying(FileSystem& fs, int fd, char* dst, size_t count) {
    for (;;) {
        const ssize_t r = fs.read(fd, dst, count);
        if (r >= 0 || (errno != EINTR && errno != EAGAIN)) return r;
    }
}

}  // namespace litomer
