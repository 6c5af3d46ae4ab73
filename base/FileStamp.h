// What identifies one version of a file on disk: a change by any writer, in
// place or by replacing the file, changes at least one of these.
#pragma once

#include <sys/stat.h>

namespace litomer {

class FileSystem;

struct FileStamp {
    bool exists = false;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    timespec mtime{};
    timespec ctime{};  // also changed by a write that puts the old mtime back

    static FileStamp of(const struct stat& st);
    // The file at path (links followed); a missing one has exists false.
    static FileStamp at(FileSystem& fs, const char* path);

    bool operator==(const FileStamp& o) const;
    bool operator!=(const FileStamp& o) const { return !(*this == o); }
};

}  // namespace litomer
