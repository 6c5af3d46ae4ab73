#include "base/FileReplacer.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <thread>
#include <vector>

#include "base/Check.h"
#include "base/FileCloser.h"
#include "base/FileSystem.h"

namespace litomer {

namespace {

std::string folder_of(const std::string& file) {
    size_t slash = file.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return file.substr(0, slash);
}

std::string name_of(const std::string& file) {
    size_t slash = file.rfind('/');
    return slash == std::string::npos ? file : file.substr(slash + 1);
}

constexpr const char kTempEnd[] = ".XXXXXX";

bool is_temp_name(const std::string& name, const std::string& base) {
    const size_t n = base.size() + sizeof kTempEnd - 1;
    if (name.size() != n || name.compare(0, base.size(), base) != 0 || name[base.size()] != '.')
        return false;
    return std::all_of(
        name.begin() + static_cast<std::ptrdiff_t>(base.size()) + 1, name.end(), [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        });
}

}  // namespace

bool follow_links(FileSystem& fs, const std::string& path, std::string& target) {
    target = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (fs.lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
        std::string to;
        if (!fs.readlink(target.c_str(), to)) return false;
        if (to.empty() || to[0] != '/') to = folder_of(target) + "/" + to;
        target = std::move(to);
    }
    errno = ELOOP;
    return false;
}

bool FolderLock::acquire(const std::string& file, std::chrono::milliseconds wait) {
    LITOMER_CHECK(fd_ < 0, "folder lock taken twice");
    LITOMER_CHECK(wait.count() >= 0, "a negative wait for the folder lock");
    int fd = fs_.open(folder_of(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    // Tried without blocking, again and again until the wait is over: a
    // blocking lock would wait for as long as anyone holds it.
    const auto until = std::chrono::steady_clock::now() + wait;
    while (fs_.flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int e = errno;
        if (e == EWOULDBLOCK && std::chrono::steady_clock::now() < until) {
            // Short: a writer that polls seldom misses the moments between
            // the writes of programs that write often.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            continue;
        }
        fs_.close(fd);
        errno = e;
        return false;
    }
    fd_ = fd;
    return true;
}

void FolderLock::release() {
    if (fd_ < 0) return;
    fs_.close(fd_);  // closing ends the lock
    fd_ = -1;
}

bool FileReplacer::begin(const std::string& target, const FolderLock& lock) {
    LITOMER_CHECK(lock.held(), "a replacement begun without the folder's lock");
    abandon();
    target_ = target;
    tmp_ = target + kTempEnd;
    // A new base gets the permissions of any new file (0666 less the umask,
    // set by the system as it creates the file). A replaced one keeps its
    // own: the new file is made readable by its owner alone, and given the
    // old one's permissions once it is open, so nobody the old file kept
    // out can open the new one meanwhile.
    struct stat old {};
    const bool replaces = fs_.stat(target.c_str(), &old) == 0;
    int fd = fs_.mkstemp(tmp_.data(), replaces ? 0600 : 0666);
    if (fd < 0) return false;
    fd_ = fd;
    written_ = hinted_ = 0;
    // Held while this writer lives: remove_stale leaves the file alone.
    if (fs_.flock(fd_, LOCK_EX | LOCK_NB) != 0) goto failed;
    if (replaces && fs_.fchmod(fd_, old.st_mode & 07777) != 0) goto failed;
    return true;
failed:
    int e = errno;
    abandon();
    errno = e;
    return false;
}

bool FileReplacer::write(iovec* parts, size_t count) {
    LITOMER_CHECK(active(), "write without a replacement begun");
    size_t i = 0;
    while (i < count) {
        int n = static_cast<int>(std::min<size_t>(count - i, IOV_MAX));
        ssize_t w = fs_.writev(fd_, parts + i, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (w == 0) {
            errno = ENOSPC;
            return false;
        }
        written_ += static_cast<size_t>(w);
        // Advance past what was written (partial writes are rare).
        size_t left = static_cast<size_t>(w);
        while (i < count && left >= parts[i].iov_len) left -= parts[i++].iov_len;
        if (left > 0) {
            parts[i].iov_base = static_cast<char*>(parts[i].iov_base) + left;
            parts[i].iov_len -= left;
        }
    }
    return true;
}

void FileReplacer::start_writeback() {
    if (!active() || written_ == hinted_) return;
    fs_.start_writeback(fd_, static_cast<off_t>(hinted_), static_cast<off_t>(written_ - hinted_));
    hinted_ = written_;
}

bool FileReplacer::commit(const FolderLock& lock) {
    LITOMER_CHECK(active(), "commit without a replacement begun");
    LITOMER_CHECK(lock.held(), "a replacement committed without the folder's lock");
    int error = 0;
    if (fs_.fdatasync(fd_) != 0) error = errno;
    // The file being replaced is held open, so the rename does not wait for
    // its blocks to be freed; that happens when it is closed, by the closer.
    int old_fd = error ? -1 : fs_.open(target_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (!error && fs_.rename(tmp_.c_str(), target_.c_str()) != 0) error = errno;
    if (error) {
        if (old_fd >= 0) fs_.close(old_fd);
        abandon();
        errno = error;
        return false;
    }
    // The temporary name is gone; closing the file ends its lock.
    fs_.close(fd_);
    fd_ = -1;
    if (old_fd >= 0) closer_.close_later(old_fd);
    // The rename itself reaches the disk: a power cut cannot undo it now.
    // Should that flush fail, the new version is in place all the same,
    // read by every program: the commit succeeded.
    folder_flushed_ = fs_.fsync(lock.folder_fd()) == 0;
    return true;
}

void FileReplacer::abandon() {
    if (fd_ < 0) return;
    fs_.close(fd_);
    fs_.unlink(tmp_.c_str());
    fd_ = -1;
}

void FileReplacer::remove_stale(FileSystem& fs, const std::string& target, const FolderLock& lock) {
    LITOMER_CHECK(lock.held(), "temporary files removed without the folder's lock");
    const std::string folder = folder_of(target), base = name_of(target);
    std::vector<std::string> names;
    if (!fs.list_folder(folder.c_str(), names)) return;
    for (const std::string& name : names) {
        if (!is_temp_name(name, base)) continue;
        const std::string path = folder + "/" + name;
        struct stat st {};
        if (fs.lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        int fd = fs.open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        // A live writer holds its file's lock: such a file stays.
        if (fs.flock(fd, LOCK_EX | LOCK_NB) == 0) fs.unlink(path.c_str());
        fs.close(fd);
    }
}

}  // namespace litomer
