#include "base/IniLoader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/base/FaultyFileSystem.h"
#include "tests/base/TempDir.h"

using namespace litomer;
using litomer::test::FaultyFileSystem;
using litomer::test::TempDir;
using litomer::test::write_bytes;
using Op = FaultyFileSystem::Op;

namespace {

int load(IniLoader& loader, IniLines& lines, const std::string& path) {
    loader.begin(lines, path);
    int steps = 1;
    while (!loader.step(lines, path)) ++steps;
    return steps;
}

}  // namespace

// Lines, sections, the preamble and which sections are still as read; a
// large file in several steps.
TEST(IniLoaderTest, ReadsTheLinesInSteps) {
    TempDir dir;
    const std::string path = dir.file("b.INI");
    write_bytes(path, "; mine\r\n[1_0]\r\nA=1\r\n[2_0]\nAB=2\r\n[3_0]\r\nABC=3");
    IniLines lines;
    IniLoader loader(FileSystem::real());
    load(loader, lines, path);
    EXPECT_FALSE(loader.active());
    EXPECT_TRUE(loader.stamp().exists);
    ASSERT_EQ(lines.sections.size(), 3u);
    EXPECT_EQ(lines.preamble.size(), 1u);
    EXPECT_TRUE(lines.sections[0].pristine);
    EXPECT_FALSE(lines.sections[1].pristine) << "its header ends with LF alone";
    EXPECT_FALSE(lines.sections[2].pristine) << "its last line has no line end";
    EXPECT_EQ(lines.value(lines.lines[lines.find_key(1, "AB")]), "2");

    std::string big;
    for (int i = 0; i < 400000; ++i) {
        if (i % 100 == 0) big += "[9_" + std::to_string(i / 100) + "]\r\n";
        big += "K" + std::to_string(i) + "=" + std::string(40, 'v') + "\r\n";
    }
    write_bytes(path, big);
    EXPECT_GT(load(loader, lines, path), 3);
    EXPECT_EQ(lines.sections.size(), 4000u);
    EXPECT_NE(lines.find_key(3999, "K399999"), UINT32_MAX);
}

// A file rewritten while it is read is read again from the start; one that
// never stops changing is an error, not a torn copy.
TEST(IniLoaderTest, AFileThatChangesWhileReadIsReadAgainOrRefused) {
    TempDir dir;
    const std::string path = dir.file("b.INI");
    write_bytes(path, "[1_0]\r\nA=old\r\nB=old\r\n");
    FaultyFileSystem fs;
    fs.short_reads(6);
    fs.before(Op::kRead, 2, [&] {
        std::ofstream(path, std::ios::binary | std::ios::in | std::ios::out) << "[1_0]\r\nA=new";
    });
    IniLines lines;
    IniLoader loader(fs);
    load(loader, lines, path);
    EXPECT_EQ(lines.value(lines.lines[lines.find_key(0, "A")]), "new");
    EXPECT_EQ(lines.value(lines.lines[lines.find_key(0, "B")]), "old");

    for (int i = 1; i < 40; ++i)
        fs.before(Op::kRead, i, [&] {
            ::truncate(path.c_str(), 8);
            write_bytes(path, "[1_0]\r\nA=again\r\n");
        });
    EXPECT_THROW(load(loader, lines, path), ReadError);
}

// No file: an empty copy, at once.
TEST(IniLoaderTest, AMissingFileGivesNoLines) {
    TempDir dir;
    IniLines lines;
    IniLoader loader(FileSystem::real());
    EXPECT_EQ(load(loader, lines, dir.file("none.INI")), 1);
    EXPECT_TRUE(lines.lines.empty());
    EXPECT_FALSE(loader.stamp().exists);
}
