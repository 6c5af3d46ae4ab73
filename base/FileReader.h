// Reads the word base file whole, a piece at a time, and says why when it
// cannot: a file that cannot be read whole is never taken as a shorter one.
#pragma once

#include <stdexcept>
#include <string>

#include "base/FileStamp.h"

namespace litomer {

class FileSystem;

// Why the file cannot be read, in plain words (the system's text where the
// system gave a reason).
class ReadError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class FileReader {
  public:
    explicit FileReader(FileSystem& fs) : fs_(fs) {}
    ~FileReader() { close(); }
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    // Opens the file at path (links followed). False when there is no file
    // there. Raises ReadError when there is one that cannot be opened, that
    // is no regular file (checked before it is opened, so a FIFO or device
    // never blocks), or that holds more than max_size bytes.
    bool open(const char* path, size_t max_size);
    // The file's size and stamp as opened.
    size_t size() const { return size_; }
    const FileStamp& stamp() const { return stamp_; }
    // Reads the next bytes, at most budget, to dst[0 .. size()); returns how
    // many were read in all. Raises ReadError on a read error. A file that
    // ends before its size ends the reading early: see unchanged().
    size_t read_some(char* dst, size_t budget);
    bool done() const { return fd_ < 0 || done_ == size_; }
    // Once done: true when the file was read whole and did not change while
    // it was read; false means read it again. Closes the file.
    bool unchanged();
    void close();

  private:
    FileSystem& fs_;
    int fd_ = -1;
    size_t size_ = 0;
    size_t done_ = 0;
    bool ended_early_ = false;
    FileStamp stamp_;
};

}  // namespace litomer
