#include "cli/FdOutput.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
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

}  // namespace
}  // namespace litomer::cli
