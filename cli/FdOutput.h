// Standard output as a stream that remembers why a write failed, so that the
// program can tell a reader that has gone (a closed pipe: a quiet end) from
// a write that failed (a full disk: an error).
#pragma once

#include <streambuf>
#include <vector>

namespace litomer::cli {

class FdOutput : public std::streambuf {
  public:
    // Writes to fd, which stays open; buffered. A pipe is made to hold
    // kPipeSize bytes where the system allows it.
    explicit FdOutput(int fd);
    static constexpr int kPipeSize = 1 << 20;
    ~FdOutput() override;
    FdOutput(const FdOutput&) = delete;
    FdOutput& operator=(const FdOutput&) = delete;

    // The errno of the first write that failed; 0 while none has. Once a
    // write failed, nothing more is written.
    int error() const { return error_; }

  protected:
    int_type overflow(int_type c) override;
    int sync() override;
    // A text of at least the buffer's size goes out straight from where it
    // is, after what the buffer holds: a quarter of a million words is no
    // copy more.
    std::streamsize xsputn(const char* s, std::streamsize n) override;

  private:
    bool drain();
    // Writes [at, end) whole unless a write fails (see error()).
    void write_all(const char* at, const char* end);

    int fd_;
    int error_ = 0;
    std::vector<char> buffer_;
};

}  // namespace litomer::cli
