#include "base/IniLoader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <string>

#include "tests/base/FaultyFileSystem.h"
#include "tests/base/LinesPicture.h"
#include "tests/base/TempDir.h"

using namespace litomer;
using litomer::test::FaultyFileSystem;
using litomer::test::lines_picture;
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
    ASSERT_EQ(lines.section_count(), 3u);
    EXPECT_EQ(lines.preamble().size(), 1u);
    EXPECT_TRUE(lines.section(0).pristine);
    EXPECT_FALSE(lines.section(1).pristine) << "its header ends with LF alone";
    EXPECT_FALSE(lines.section(2).pristine) << "its last line has no line end";
    EXPECT_EQ(lines.value(lines.line(lines.find_key(1, "AB"))), "2");

    std::string big;
    for (int i = 0; i < 400000; ++i) {
        if (i % 100 == 0) big += "[9_" + std::to_string(i / 100) + "]\r\n";
        big += "K" + std::to_string(i) + "=" + std::string(40, 'v') + "\r\n";
    }
    write_bytes(path, big);
    EXPECT_GT(load(loader, lines, path), 3);
    EXPECT_EQ(lines.section_count(), 4000u);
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
    EXPECT_EQ(lines.value(lines.line(lines.find_key(0, "A"))), "new");
    EXPECT_EQ(lines.value(lines.line(lines.find_key(0, "B"))), "old");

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
    EXPECT_TRUE(lines.line_count() == 0);
    EXPECT_FALSE(loader.stamp().exists);
}

namespace {

// A base of many sections whose keys recur: in other sections (shared) and
// twice in one section (the first one counts), with the given line end.
std::string many_sections(const std::string& eol) {
    std::string text;
    for (int s = 0; s < 300; ++s) {
        text += "[5_" + std::to_string(s) + "]" + eol;
        for (int k = 0; k < 100; ++k) {
            text += "K" + std::to_string((s * 37 + k * 11) % 4000) + "=" + std::to_string(s) + eol;
            if (k % 30 == 0) text += "K" + std::to_string(s * 100 + k) + "=again" + eol;
        }
        text += "; a note" + eol + eol;
    }
    return text;
}

// What the index must say, worked out line by line: the first entry of each
// key in each section, and whether the key stands in another section too.
// With lookups_first, each key is first found by reading its section (no
// part is built yet) and then looked up everywhere, which builds its part;
// else every part is built at once.
void expect_index_of_the_file(IniLines& lines, bool lookups_first) {
    std::map<std::pair<uint32_t, std::string>, uint32_t> first;
    std::map<std::string, std::set<uint32_t>> sections_of;
    for (uint32_t id = 0; id < lines.line_count(); ++id) {
        const Line& l = lines.line(id);
        const uint32_t in = lines.section_of(id);
        if (!l.is_entry() || in == kNoSection) continue;
        const std::string key(lines.key(l));
        first.emplace(std::make_pair(in, key), id);
        sections_of[key].insert(in);
    }
    auto expect_found = [&] {
        for (const auto& [at, id] : first) ASSERT_EQ(lines.find_key(at.first, at.second), id);
    };
    EXPECT_EQ(lines.indexed_keys(), 0u) << "a reading indexes nothing";
    if (lookups_first) {
        expect_found();
        EXPECT_EQ(lines.indexed_keys(), 0u) << "small sections are read, not indexed";
        for (const auto& [key, in] : sections_of) lines.find_key_everywhere(key, nullptr, 0);
    } else {
        lines.build_all_key_parts();
    }
    expect_found();
    for (const auto& [at, id] : first) {
        const Line& l = lines.line(id);
        ASSERT_EQ((l.size_and_kind & Line::kShared) != 0, sections_of[at.second].size() > 1)
            << at.second;
    }
    EXPECT_GT(first.size(), 30000u);
    EXPECT_EQ(lines.indexed_keys(), first.size());
}

}  // namespace

// Catches an index, built part by part as keys are looked up, that misses or
// doubles a key, or marks shared keys wrongly: with CR LF, LF, and CR alone,
// parts built by the lookups themselves or all at once.
TEST(IniLoaderTest, TheIndexBuiltPartByPartIsTheIndexOfTheFile) {
    TempDir dir;
    const std::string path = dir.file("b.INI");
    for (const std::string eol : {"\r\n", "\n", "\r"}) {
        write_bytes(path, many_sections(eol));
        for (bool lookups_first : {false, true}) {
            SCOPED_TRACE(testing::Message() << (eol == "\r"   ? "CR"
                                                : eol == "\n" ? "LF"
                                                              : "CRLF")
                                            << (lookups_first ? ", by lookups" : ", all at once"));
            IniLines lines;
            IniLoader loader(FileSystem::real());
            load(loader, lines, path);
            EXPECT_EQ(lines.section_count(), 300u);
            expect_index_of_the_file(lines, lookups_first);
        }
    }
}

// Catches a reading begun again, or dropped, in the middle: the next one
// starts clean.
TEST(IniLoaderTest, AReadingBegunAgainStartsClean) {
    TempDir dir;
    const std::string path = dir.file("b.INI");
    write_bytes(path, many_sections("\r\n"));
    IniLines lines;
    IniLoader loader(FileSystem::real());
    for (int steps = 1; steps < 6; ++steps) {
        loader.begin(lines, path);
        for (int i = 0; i < steps; ++i) loader.step(lines, path);
    }
    load(loader, lines, path);
    expect_index_of_the_file(lines, true);
}

// Catches a reading on two threads that makes other lines than a reading in
// steps: pieces of every size from one byte up end in every place of a line
// (inside CR LF, right after a lone CR, inside a header, at the last line
// without a break), and the copy must be the same each time.
TEST(IniLoaderTest, ReadingOnASecondThreadMakesTheSameLines) {
    TempDir dir;
    const std::string path = dir.file("b.INI");
    const std::string text =
        "; mine\r\n\r\n[1_0]\r\nA=1\r\nB=2\n[2_0]\rAB=3\r\r\n [3_0] \r\nABC=4\r\n"
        "[1_0]\r\nA=again\r\n;c=no\r\nKEY = spaced \r\n[4_0]\r\nABCD=5";
    write_bytes(path, text);
    IniLines stepped;
    IniLoader plain(FileSystem::real());
    load(plain, stepped, path);
    const std::vector<std::string> expected = lines_picture(stepped);
    ASSERT_GT(expected.size(), 20u);
    for (size_t piece = 1; piece <= text.size() + 1; ++piece) {
        IniLines lines;
        IniLoader loader(FileSystem::real());
        loader.set_overlap(0, piece);
        loader.begin(lines, path);
        loader.finish(lines, path);
        EXPECT_FALSE(loader.active());
        EXPECT_TRUE(loader.stamp().exists);
        ASSERT_EQ(lines_picture(lines), expected) << "pieces of " << piece << " bytes";
        EXPECT_EQ(lines.value(lines.line(lines.find_key(0, "B"))), "2");
    }
    // An empty file, and a large one in pieces of its default size.
    write_bytes(path, "");
    IniLines none;
    IniLoader loader(FileSystem::real());
    loader.set_overlap(0, 4);
    loader.begin(none, path);
    loader.finish(none, path);
    EXPECT_EQ(none.line_count(), 0u);
    std::string big;
    for (int i = 0; i < 100000; ++i) {
        if (i % 100 == 0) big += "[9_" + std::to_string(i / 100) + "]\r\n";
        big += "K" + std::to_string(i) + "=" + std::string(20, 'v') + "\r\n";
    }
    write_bytes(path, big);
    IniLines large;
    IniLoader both(FileSystem::real());
    both.begin(large, path);
    both.finish(large, path);
    load(plain, stepped, path);
    EXPECT_EQ(lines_picture(large), lines_picture(stepped));
}

// The errors of a reading on a second thread are those of a reading in
// steps: a failed read raises (and the thread is waited for), a file that
// changes while read is read again, one that keeps changing is refused.
TEST(IniLoaderTest, ReadingOnASecondThreadFailsAndRetriesAsInSteps) {
    TempDir dir;
    const std::string path = dir.file("b.INI");
    write_bytes(path, "[1_0]\r\nA=old\r\nB=old\r\n[2_0]\r\nAB=x\r\n");
    IniLines lines;
    {
        FaultyFileSystem fs;
        fs.fail(Op::kRead, 3, EIO);
        IniLoader loader(fs);
        loader.set_overlap(0, 4);
        loader.begin(lines, path);
        EXPECT_THROW(loader.finish(lines, path), ReadError);
    }
    {
        FaultyFileSystem fs;
        fs.before(Op::kRead, 2, [&] {
            std::ofstream(path, std::ios::binary | std::ios::in | std::ios::out)
                << "[1_0]\r\nA=new";
        });
        IniLoader loader(fs);
        loader.set_overlap(0, 6);
        loader.begin(lines, path);
        loader.finish(lines, path);
        EXPECT_EQ(lines.value(lines.line(lines.find_key(0, "A"))), "new");
        EXPECT_EQ(lines.value(lines.line(lines.find_key(1, "AB"))), "x");
    }
    {
        FaultyFileSystem fs;
        for (int i = 1; i < 60; ++i)
            fs.before(Op::kRead, i, [&] {
                ::truncate(path.c_str(), 8);
                write_bytes(path, "[1_0]\r\nA=again\r\n");
            });
        IniLoader loader(fs);
        loader.set_overlap(0, 6);
        loader.begin(lines, path);
        EXPECT_THROW(loader.finish(lines, path), ReadError);
    }
}
