/*
 * Takes stamps from stat data and compares them; two stamps with exists false are equal whatever
 * their other fields hold.
 */
#include "base/FileStamp.h"

#include "base/FileSystem.h"

namespace litomer {

namespace {

// Nanoseconds count too, so a rewrite of equal size within the same second can still show.
bool same_time(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

}  // namespace

FileStamp FileStamp::of(const struct stat& st) {
    FileStamp s;
    s.exists = true;
    s.dev = st.st_dev;
    s.ino = st.st_ino;
    s.size = st.st_size;
    s.mtime = st.st_mtim;
    s.ctime = st.st_ctim;
    return s;
}

FileStamp FileStamp::at(FileSystem& fs, const char* path) {
    struct stat st {};
    // Any failure of stat gives this stamp, not just a missing file.
    if (fs.stat(path, &st) != 0) return FileStamp{};
    return of(st);
}

bool FileStamp::operator==(const FileStamp& o) const {
    if (exists != o.exists) return false;
    if (!exists) return true;
    return dev == o.dev && ino == o.ino && size == o.size && same_time(mtime, o.mtime) &&
           same_time(ctime, o.ctime);
}

}  // namespace litomer
