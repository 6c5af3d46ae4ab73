#include "cli/FdOutput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace litomer::cli {

FdOutput::FdOutput(int fd) : fd_(fd), buffer_(size_t{1} << 16) {
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    // A pipe is made to hold 1 MiB where the system allows it (it is only an
    // aid: the output works the same without it). With the usual 64 KiB, a
    // large answer (a quarter of a million words, 4 MB) went in 70 writes,
    // each waiting for the reader to wake up and empty the pipe.
    struct stat st {};
    if (::fstat(fd_, &st) == 0 && S_ISFIFO(st.st_mode)) ::fcntl(fd_, F_SETPIPE_SZ, kPipeSize);
}

FdOutput::~FdOutput() {
    drain();
}

void FdOutput::write_all(const char* at, const char* const end) {
    while (error_ == 0 && at < end) {
        const ssize_t n = ::write(fd_, at, static_cast<size_t>(end - at));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error_ = errno;
        } else if (n == 0) {
            error_ = EIO;
        } else {
            at += n;
        }
    }
}

bool FdOutput::drain() {
    write_all(pbase(), pptr());
    // What could not be written is dropped: the stream reports the failure.
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    return error_ == 0;
}

FdOutput::int_type FdOutput::overflow(int_type c) {
    if (!drain()) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

std::streamsize FdOutput::xsputn(const char* s, std::streamsize n) {
    if (n < static_cast<std::streamsize>(buffer_.size())) return std::streambuf::xsputn(s, n);
    if (!drain()) return 0;
    write_all(s, s + n);
    return error_ == 0 ? n : 0;
}

int FdOutput::sync() {
    return drain() ? 0 : -1;
}

}  // namespace litomer::cli
