#include "cli/FdOutput.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

namespace litomer::cli {
namespace {

// The most a process may make a pipe hold.
long pipe_max_size() {
    std::ifstream in("/proc/sys/fs/pipe-max-size");
    long size = 0;
    in >> size;
    return size;
}

// Catches output to a pipe left at the usual 64 KiB, where a large answer
// waits for the reader at every 64 KiB, and output that the larger pipe
// changes: what is written is what the reader gets.
TEST(FdOutputTest, APipeIsMadeLargerAndGetsEveryByte) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const long before = ::fcntl(fds[1], F_GETPIPE_SZ);
    std::string text;
    {
        FdOutput buf(fds[1]);
        const long wanted = ::geteuid() == 0 ? FdOutput::kPipeSize
                                             : std::min<long>(FdOutput::kPipeSize, pipe_max_size());
        EXPECT_GE(::fcntl(fds[1], F_GETPIPE_SZ), std::max(before, wanted));
        std::ostream out(&buf);
        for (int i = 0; i < 20000; ++i) text += "слово " + std::to_string(i) + "\n";
        ASSERT_LT(text.size(), static_cast<size_t>(::fcntl(fds[1], F_GETPIPE_SZ)));
        out << text;  // more than 64 KiB, less than the pipe holds: no reader needed
        out.flush();
        EXPECT_EQ(buf.error(), 0);
    }
    ::close(fds[1]);
    std::string got;
    char chunk[1 << 16];
    for (ssize_t n; (n = ::read(fds[0], chunk, sizeof chunk)) > 0;)
        got.append(chunk, static_cast<size_t>(n));
    ::close(fds[0]);
    EXPECT_EQ(got, text);
}

// Catches a large text sent out before what the buffer still held, or bytes
// lost or doubled where small and large texts meet: pieces of many sizes
// around the buffer's own, in turn, come out in order.
TEST(FdOutputTest, SmallAndLargeTextsComeOutInOrder) {
    char name[] = "/tmp/fdoutputXXXXXX";
    const int fd = ::mkstemp(name);
    ASSERT_GE(fd, 0);
    std::string text;
    {
        FdOutput buf(fd);
        std::ostream out(&buf);
        int n = 0;
        for (size_t size : {size_t{1}, size_t{100}, size_t{65535}, size_t{65536}, size_t{3},
                            size_t{200000}, size_t{200000}, size_t{65537}, size_t{7}}) {
            std::string piece(size, static_cast<char>('a' + n++ % 26));
            piece.back() = '\n';
            out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
            text += piece;
        }
        out.flush();
        EXPECT_TRUE(out.good());
        EXPECT_EQ(buf.error(), 0);
    }
    std::ifstream in(name, std::ios::binary);
    const std::string got{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ::close(fd);
    ::unlink(name);
    EXPECT_EQ(got, text);
}

// Catches a large text whose failed write is taken as written: the stream
// fails and the error is kept.
TEST(FdOutputTest, AFailedLargeWriteFailsTheStream) {
    const int fd = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    if (fd < 0) GTEST_SKIP() << "no /dev/full";
    FdOutput buf(fd);
    std::ostream out(&buf);
    const std::string large(1 << 17, 'x');
    out.write(large.data(), static_cast<std::streamsize>(large.size()));
    EXPECT_TRUE(out.bad());
    EXPECT_EQ(buf.error(), ENOSPC);
    ::close(fd);
}

}  // namespace
}  // namespace litomer::cli
