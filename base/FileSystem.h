// The file operations the word base uses, behind one small interface, so a
// test can make any of them fail (see tests/base/FaultyFileSystem.h).
//
// Every call behaves as the system call of the same name: it returns what the
// system call returns (-1 on failure) and leaves the reason in errno.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>

#include <string>
#include <vector>

namespace litomer {

class FileSystem {
  public:
    virtual ~FileSystem() = default;

    virtual int open(const char* path, int flags, mode_t mode = 0) = 0;
    virtual int close(int fd) = 0;
    virtual ssize_t read(int fd, void* buf, size_t count) = 0;
    virtual ssize_t writev(int fd, const iovec* parts, int count) = 0;
    virtual int fdatasync(int fd) = 0;
    virtual int fsync(int fd) = 0;
    // Asks the system to start writing that range to disk now (no wait);
    // only a hint, so it reports nothing.
    virtual void start_writeback(int fd, off_t offset, off_t count) = 0;
    virtual int fchmod(int fd, mode_t mode) = 0;
    virtual int rename(const char* from, const char* to) = 0;
    virtual int unlink(const char* path) = 0;
    virtual int flock(int fd, int operation) = 0;
    virtual int stat(const char* path, struct stat* st) = 0;
    virtual int lstat(const char* path, struct stat* st) = 0;
    virtual int fstat(int fd, struct stat* st) = 0;
    // Creates a new file, open for reading and writing, from a name ending
    // in "XXXXXX" (replaced in place), with the permissions mode less the
    // process's umask, as open(O_CREAT) gives them.
    virtual int mkstemp(char* name, mode_t mode) = 0;
    // The target of a symbolic link; false (errno set) when it is none.
    virtual bool readlink(const char* path, std::string& target) = 0;
    // Appends the names in a folder (without "." and ".."); false on failure.
    virtual bool list_folder(const char* path, std::vector<std::string>& names) = 0;

    // Named moments of a write, announced as the word base passes them, so
    // that a test can make something happen exactly there (another writer
    // changing the file, say) however many system calls lead up to it.
    enum class Moment {
        kLocking,           // just before the folder's lock is taken
        kFreshnessChecked,  // under the lock, right after the file was compared with the copy
        kBeforeRename,      // under the lock, the new version complete, before it replaces the file
        kWordAddedAgain,    // under the lock, before each word of a batch is added again
    };
    virtual void reached(Moment) {}

    // The system's own file operations.
    static FileSystem& real();
};

}  // namespace litomer
