// Replaces a file with a new version atomically: the new bytes go to a
// temporary file "<file>.XXXXXX" in the same folder, are flushed to disk and
// renamed over the file, and then the folder is flushed, so that a crash or a
// full disk at any moment leaves the old or the new file whole.
//
// Writers of one file agree through an advisory lock (flock) of the folder
// the file is in: it is held around each replacement and around the making
// and the removal of temporary files. A temporary file is itself locked
// while its writer lives, so a later start can tell a file left behind by a
// killed writer (removed by remove_stale) from one still being written.
//
// A path that is a symbolic link is followed: the link's final target is
// replaced, in the target's folder, and the link stays.
#pragma once

#include <sys/uio.h>

#include <chrono>
#include <string>

namespace litomer {

class FileCloser;
class FileSystem;

// The path a chain of symbolic links at path ends at (path itself when it is
// no link; the target need not exist). False (errno set) for a loop of links.
bool follow_links(FileSystem& fs, const std::string& path, std::string& target);

// The advisory lock that writers of the files of one folder share. Anyone
// who can read the folder can take it, so nothing waits for it for long.
class FolderLock {
  public:
    // How long a writer waits for the lock when no other wait is given.
    static constexpr std::chrono::milliseconds kWriteWait{5000};

    FolderLock(FileSystem& fs) : fs_(fs) {}
    ~FolderLock() { release(); }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Locks the folder of file, waiting at most `wait` for another holder to
    // let go (a zero wait tries once). False (errno set) on failure; errno
    // is EWOULDBLOCK when the lock stayed busy all that time.
    bool acquire(const std::string& file, std::chrono::milliseconds wait = kWriteWait);
    void release();
    bool held() const { return fd_ >= 0; }
    // The open folder, while held.
    int folder_fd() const { return fd_; }

  private:
    FileSystem& fs_;
    int fd_ = -1;
};

class FileReplacer {
  public:
    FileReplacer(FileSystem& fs, FileCloser& closer) : fs_(fs), closer_(closer) {}
    ~FileReplacer() { abandon(); }
    FileReplacer(const FileReplacer&) = delete;
    FileReplacer& operator=(const FileReplacer&) = delete;

    // Begins a new version of target (no link): a temporary file beside it,
    // with target's permissions (the default ones for a new file, as the
    // umask makes them; the process's umask is never changed). lock must be
    // held on target's folder. False (errno set) on failure.
    bool begin(const std::string& target, const FolderLock& lock);
    bool active() const { return fd_ >= 0; }
    // Appends the parts to the new version (may change parts); false when
    // the system refuses.
    bool write(iovec* parts, size_t count);
    // Asks the disk to start on the bytes written since the last call, so
    // the flush of commit() has less left to wait for.
    void start_writeback();
    // Bytes written so far.
    size_t written() const { return written_; }
    // Flushes the new version, renames it over the target and flushes the
    // folder. lock must be held on the target's folder. False (errno set)
    // when a step up to the rename fails; the temporary file is then removed
    // and the target unchanged. True once renamed: the new version is the
    // target, even when the folder's flush then fails (folder_flushed() is
    // false: a power cut before the system writes the folder by itself could
    // bring back the old version).
    bool commit(const FolderLock& lock);
    // Whether the last commit's flush of the folder succeeded.
    bool folder_flushed() const { return folder_flushed_; }
    // Removes the temporary file; the target stays as it was.
    void abandon();

    // Removes the temporary files of target that no live writer holds
    // (left by a killed one). lock must be held on target's folder.
    static void remove_stale(FileSystem& fs, const std::string& target, const FolderLock& lock);

  private:
    FileSystem& fs_;
    FileCloser& closer_;
    int fd_ = -1;
    std::string target_;
    std::string tmp_;
    size_t written_ = 0;
    size_t hinted_ = 0;
    bool folder_flushed_ = true;
};

}  // namespace litomer
