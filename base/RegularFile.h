// Opening a file that must be a regular file, for reading, without ever
// blocking on a FIFO or a device; the one way the word base and the add file
// are opened.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>

namespace litomer {

class FileSystem;

struct OpenedFile {
    int fd = -1;               // open for reading, or -1
    int error = 0;             // errno of the failed step when fd is -1
    bool not_regular = false;  // refused for its kind (error is EISDIR for a folder)
    struct stat st {};         // as seen on the open descriptor
};

// Checks the kind of the entry at path (links followed), opens it without
// blocking and checks the kind again on the descriptor, since the entry may
// have been replaced between the two. On failure nothing stays open.
OpenedFile open_regular_file(FileSystem& fs, const char* path);

// read(2) through fs, tried again when a signal or a non-blocking descriptor
// interrupts it; -1 with errno for any other failure.
ssize_t read_retrying(FileSystem& fs, int fd, char* dst, size_t count);

}  // namespace litomer
