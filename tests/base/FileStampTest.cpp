#include "base/FileStamp.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "base/FileSystem.h"
#include "tests/base/TempDir.h"

using namespace litomer;
using litomer::test::TempDir;
using litomer::test::write_bytes;

// Each way another writer can change a file changes its stamp; before, a
// change that kept size and modification time, or a file replaced by one of
// the same size and time, went unseen.
TEST(FileStampTest, EveryKindOfChangeChangesTheStamp) {
    TempDir dir;
    const std::string path = dir.file("b.INI");
    FileSystem& fs = FileSystem::real();
    EXPECT_FALSE(FileStamp::at(fs, path.c_str()).exists);
    EXPECT_EQ(FileStamp::at(fs, path.c_str()), FileStamp{});
    write_bytes(path, "[1_0]\r\nA=1\r\n");
    const FileStamp first = FileStamp::at(fs, path.c_str());
    EXPECT_TRUE(first.exists);
    EXPECT_EQ(FileStamp::at(fs, path.c_str()), first) << "no change, same stamp";
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    const timespec times[2] = {st.st_atim, st.st_mtim};

    ::usleep(20000);
    std::ofstream(path, std::ios::binary | std::ios::in | std::ios::out) << "[1_0]\r\nA=2\r\n";
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    const FileStamp in_place = FileStamp::at(fs, path.c_str());
    EXPECT_NE(in_place, first) << "same size and modification time, new change time";

    write_bytes(path + ".new", "[1_0]\r\nA=3\r\n");
    ASSERT_EQ(::utimensat(AT_FDCWD, (path + ".new").c_str(), times, 0), 0);
    ASSERT_EQ(::rename((path + ".new").c_str(), path.c_str()), 0);
    const FileStamp replaced = FileStamp::at(fs, path.c_str());
    EXPECT_NE(replaced.ino, in_place.ino);
    EXPECT_NE(replaced, in_place) << "another file in its place";
}
