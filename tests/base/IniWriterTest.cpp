#include "base/IniWriter.h"

#include <gtest/gtest.h>

#include <string>

#include "base/FileCloser.h"
#include "base/FileReplacer.h"
#include "base/IniLoader.h"
#include "tests/base/FaultyFileSystem.h"
#include "tests/base/TempDir.h"

using namespace litomer;
using litomer::test::FaultyFileSystem;
using litomer::test::read_bytes;
using litomer::test::TempDir;
using litomer::test::write_bytes;
using Op = FaultyFileSystem::Op;

namespace {

// Reads the file at path into lines.
void read_lines(IniLines& lines, const std::string& path) {
    IniLoader loader(FileSystem::real());
    loader.begin(lines, path);
    while (!loader.step(lines, path)) {
    }
}

// Writes lines to target in steps of budget bytes; the number of steps, or
// -1 when a write was refused.
int write(FileSystem& fs, const IniLines& lines, const std::string& target, size_t budget) {
    FileCloser closer(fs);
    FileReplacer out(fs, closer);
    FolderLock lock(fs);
    if (!lock.acquire(target) || !out.begin(target, lock)) return -1;
    lock.release();
    IniWriter writer;
    writer.start();
    int steps = 0;
    while (!writer.done(lines)) {
        if (!writer.write_some(lines, out, budget)) return -1;
        ++steps;
    }
    if (!lock.acquire(target) || !out.commit(lock)) return -1;
    return steps;
}

}  // namespace

// Read, changed and written back: lines as read are copied as they were,
// every line ends in CR LF, and a small budget takes several steps.
TEST(IniWriterTest, WritesEveryLineInFileOrderInSteps) {
    TempDir dir;
    const std::string path = dir.file("b.INI");
    write_bytes(path, "; mine\n[1_0]\r\nA=1\r\n[2_0]\rAB=2\r\n[3_0]\r\nABC=3\r\n");
    IniLines lines;
    read_lines(lines, path);
    lines.append_line(0, "B=2");
    EXPECT_GT(write(FileSystem::real(), lines, path, 8), 2) << "in several steps";
    EXPECT_EQ(read_bytes(path),
              "; mine\r\n[1_0]\r\nA=1\r\nB=2\r\n[2_0]\r\nAB=2\r\n[3_0]\r\nABC=3\r\n");
}

// A refused write says so, and the file stays as it was.
TEST(IniWriterTest, ARefusedWriteIsReported) {
    TempDir dir;
    const std::string path = dir.file("b.INI");
    write_bytes(path, "[1_0]\r\nA=1\r\n");
    IniLines lines;
    read_lines(lines, path);
    FaultyFileSystem fs;
    fs.fail(Op::kWritev, 1, ENOSPC);
    EXPECT_EQ(write(fs, lines, path, 1 << 20), -1);
    EXPECT_EQ(read_bytes(path), "[1_0]\r\nA=1\r\n");
}
