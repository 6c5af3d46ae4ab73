#include "base/FileCloser.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>

#include "base/FileSystem.h"

using namespace litomer;

namespace {

bool is_open(int fd) {
    return ::fcntl(fd, F_GETFD) != -1;
}

}  // namespace

// Files handed over are closed by the worker; the closer's end waits for
// them, so none is left open (before, each write left a detached thread).
TEST(FileCloserTest, ClosesWhatItIsGivenAndEndsItsWorker) {
    std::vector<int> fds;
    auto closer = std::make_unique<FileCloser>(FileSystem::real());
    for (int i = 0; i < 50; ++i) {
        int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        fds.push_back(fd);
        closer->close_later(fd);
    }
    closer->wait_idle();
    for (int fd : fds) EXPECT_FALSE(is_open(fd));
    int last = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    closer->close_later(last);
    closer.reset();
    EXPECT_FALSE(is_open(last));
}
