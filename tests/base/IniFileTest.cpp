#include "base/IniFile.h"

#include "tests/support/Cp1251Printer.h"
// (the printer comes before the rest of GoogleTest)
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/KeyList.h"
#include "base/LetterKey.h"
#include "tests/base/TempDir.h"
#include "text/Text.h"

using namespace litomer;
using namespace litomer::literals;
using litomer::test::read_bytes;
using litomer::test::TempDir;
using litomer::test::write_bytes;

TEST(IniFileTest, WritesCreateTheFileAppendSectionsAndEntriesAndReplaceInPlace) {
    TempDir dir;
    IniFile ini(dir.file("b.INI"));
    EXPECT_EQ(ini.ReadString("1_0", "A"), "");
    EXPECT_FALSE(std::filesystem::exists(dir.file("b.INI"))) << "reading creates nothing";
    ini.WriteString("1_0", "A", "A");
    ini.WriteString("2_0", "AB", "AB");
    ini.WriteString("1_0", "B", "B");
    ini.WriteString("1_0", "A", "A|X");
    EXPECT_EQ(read_bytes(dir.file("b.INI")), "[1_0]\r\nA=A|X\r\nB=B\r\n[2_0]\r\nAB=AB\r\n");
    EXPECT_EQ(ini.ReadString("1_0", "a"), "A|X") << "names match without regard to case";
    std::vector<std::string> list{"junk"};
    ini.ReadSections(list);
    EXPECT_EQ(list, (std::vector<std::string>{"1_0", "2_0"}));
    ini.ReadSection("1_0", list);
    EXPECT_EQ(list, (std::vector<std::string>{"A", "B"}));
    ini.ReadSection("9_9", list);
    EXPECT_TRUE(list.empty());
}

TEST(IniFileTest, HandTypedLinesAreKeptAndCounted) {
    TempDir dir;
    std::string path = dir.file("b.INI");
    write_bytes(path, read_bytes(std::string(LITOMER_TEST_DATA) + "/hand_edited.ini"));
    IniFile ini(path);
    EXPECT_EQ(ini.line_count(), 8u);
    EXPECT_EQ(ini.ReadString("4_0", "ЕЛОТ"_w), "ЛЕТО|ТЕЛО"_w);
    EXPECT_EQ(ini.ReadString("0_0", "note"), "hand typed");
    ini.WriteString("4_0", "ЕЛОТ"_w, "ЛЕТО|ТЕЛО|ОТЕЛ"_w);
    ini.WriteString("0_0", "about", "x");
    ini.WriteString("0_0", "new", "y");
    // Lines end in CR LF after a write; blank and comment lines stay where they were,
    // and a new entry goes behind the section's last non-blank line.
    EXPECT_EQ(read_bytes(path),
              "; words of my own\r\n[0_0]\r\nabout=x\r\nnote=hand typed\r\nnew=y\r\n"
              "\r\n[4_0]\r\n"_w +
                  "ЕЛОТ=ЛЕТО|ТЕЛО|ОТЕЛ\r\n; keep me\r\n"_w);
    EXPECT_EQ(ini.line_count(), 9u);
}

TEST(IniFileTest, LineEndsOfEveryKindAndNoExtraLastLine) {
    TempDir dir;
    std::string path = dir.file("b.INI");
    write_bytes(path, "[1_0]\rA=A\nB=B\r\n\r\n[2_0]");
    IniFile ini(path);
    EXPECT_EQ(ini.line_count(), 5u);
    EXPECT_EQ(ini.ReadString("1_0", "B"), "B");
    KeyList keys;
    ini.peek_keys("1_0", keys);
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[1], "B");
}

TEST(IniFileTest, KeysAreListedInFileOrderHoweverTheirLinesWereAdded) {
    TempDir dir;
    std::string path = dir.file("b.INI");
    write_bytes(path, "[1_0]\r\nA=1\r\nB=1\r\n[2_0]\r\nC=1\r\n");
    IniFile ini(path);
    ini.WriteString("1_0", "D", "1");  // its line is made after C's
    ini.WriteString("2_0", "E", "1");
    ini.WriteString("3_0", "F", "1");  // a new section and its keys
    ini.WriteString("3_0", "G", "1");
    ini.WriteString("1_0", "H", "1");
    const std::vector<std::string> expected[] = {{"A", "B", "D", "H"}, {"C", "E"}, {"F", "G"}};
    auto check = [&](IniFile& ini, const char* when) {
        ini.refresh();
        KeyList keys;
        for (size_t s = 0; s < 3; ++s) {
            keys.clear();
            ini.peek_keys_at(s, keys);
            std::vector<std::string> got;
            for (size_t i = 0; i < keys.size(); ++i) {
                got.emplace_back(keys[i]);
                EXPECT_EQ(keys.letters(i), letter_mask(keys[i])) << when;
            }
            EXPECT_EQ(got, expected[s]) << when << ", section " << s;
        }
    };
    check(ini, "as written");
    ini.WriteString("1_0", "A", "1|2");  // a new value on the same line
    check(ini, "after a change of value");
    IniFile fresh(path);
    check(fresh, "as read");
}

TEST(IniFileTest, ReReadsTheFileWhenItChangesOnDisk) {
    TempDir dir;
    std::string path = dir.file("b.INI");
    IniFile ini(path);
    ini.WriteString("1_0", "A", "A");
    // Another program replaces the file (new inode, other size).
    write_bytes(path + ".new", "[1_0]\r\nA=CHANGED\r\n");
    ASSERT_EQ(::rename((path + ".new").c_str(), path.c_str()), 0);
    EXPECT_EQ(ini.ReadString("1_0", "A"), "CHANGED");
}

TEST(IniFileTest, EmptyValueReadsAsMissing) {
    TempDir dir;
    std::string path = dir.file("b.INI");
    write_bytes(path, "[1_0]\r\nA=\r\n B = x \r\n");
    IniFile ini(path);
    EXPECT_EQ(ini.ReadString("1_0", "A", "def"), "def");
    EXPECT_EQ(ini.ReadString("1_0", "B"), "x") << "blanks around key and value do not count";
}

TEST(IniFileTest, FailedWriteRaisesAndChangesNeitherFileNorMemory) {
    TempDir dir;
    std::string path = dir.file("b.INI");
    IniFile ini(path);
    ini.WriteString("1_0", "A", "A");
    std::string before = read_bytes(path);
    // A folder that does not exist makes every write fail, even for root.
    IniFile broken(dir.file("missing-folder/b.INI"));
    try {
        broken.WriteString("1_0", "A", "A");
        FAIL() << "no error";
    } catch (const EIniFileException& e) {
        EXPECT_EQ(e.message(), "Unable to write to " + dir.file("missing-folder/b.INI"));
    }
    EXPECT_EQ(broken.ReadString("1_0", "A"), "") << "memory left equal to the (missing) file";
    std::vector<std::string> sections;
    broken.ReadSections(sections);
    EXPECT_TRUE(sections.empty());
    EXPECT_EQ(read_bytes(path), before);
}

TEST(IniFileTest, BatchWritesReachTheFileAtCheckpointsAndAtTheEnd) {
    TempDir dir;
    std::string path = dir.file("b.INI");
    IniFile ini(path);
    ini.WriteString("1_0", "A", "A");
    ini.begin_batch();
    ini.WriteString("1_0", "B", "B");
    EXPECT_EQ(ini.ReadString("1_0", "B"), "B");
    EXPECT_EQ(read_bytes(path), "[1_0]\r\nA=A\r\n");
    ini.checkpoint();
    EXPECT_EQ(read_bytes(path), "[1_0]\r\nA=A\r\nB=B\r\n");
    ini.WriteString("2_0", "CD", "CD");
    ini.end_batch();
    EXPECT_EQ(read_bytes(path), "[1_0]\r\nA=A\r\nB=B\r\n[2_0]\r\nCD=CD\r\n");
}

TEST(IniFileTest, WriteKeepsTheFilesPermissionsAndLeavesNoTemporaryFile) {
    TempDir dir;
    std::string path = dir.file("b.INI");
    IniFile ini(path);
    ini.WriteString("1_0", "A", "A");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    ini.WriteString("1_0", "B", "B");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.path())) (void)e, ++files;
    EXPECT_EQ(files, 1);
}

TEST(IniFileTest, CheckpointInStepsWritesTheSectionsAsTheyAreAndLaterChangesNext) {
    TempDir dir;
    std::string path = dir.file("b.INI");
    IniFile ini(path);
    ini.WriteString("1_0", "A", "A");
    ini.begin_batch();
    // Enough text for several steps of a few MiB.
    std::string big(300, 'x');
    for (int i = 0; i < 40000; ++i)
        ini.WriteString("2_" + std::to_string(i / 100), "K" + std::to_string(i), big);
    ini.checkpoint_step(std::chrono::milliseconds(0));  // takes the snapshot
    ini.WriteString("1_0", "B", "B");                   // after the snapshot
    int steps = 0;
    while (read_bytes(path).find("K39999") == std::string::npos && steps < 100) {
        ini.checkpoint_step(std::chrono::hours(1));
        ++steps;
    }
    EXPECT_GT(steps, 1) << "written in more than one step";
    EXPECT_EQ(read_bytes(path).find("B=B"), std::string::npos)
        << "a section already written is not written again";
    ini.end_batch();
    EXPECT_NE(read_bytes(path).find("B=B"), std::string::npos);
    EXPECT_EQ(ini.ReadString("2_399", "K39999"), big);
}

TEST(IniFileTest, AfterALargeBatchTheFileIsReadAgainInStepsAndAnyReadCompletesIt) {
    TempDir dir;
    std::string path = dir.file("b.INI");
    const std::string big(1000, 'x');
    auto large_batch = [&](IniFile& ini, int round) {
        ini.begin_batch();
        for (int i = 0; i < 10000; ++i)
            ini.WriteString("2_" + std::to_string(i / 100), "K" + std::to_string(i),
                            big + std::to_string(round));
        ini.end_batch();
    };

    IniFile ini(path);
    ini.WriteString("1_0", "A", "A");
    large_batch(ini, 1);
    const std::string written = read_bytes(path);
    int steps = 1;
    while (!ini.load_step()) ++steps;
    EXPECT_GT(steps, 2) << "read in several steps";
    EXPECT_EQ(ini.ReadString("2_99", "K9999"), big + "1");
    EXPECT_EQ(ini.peek_key_count("2_0"), 100u);

    // A read in the middle of the steps completes the reading first.
    large_batch(ini, 2);
    EXPECT_FALSE(ini.load_step());
    EXPECT_EQ(ini.ReadString("2_50", "K5000"), big + "2");
    EXPECT_TRUE(ini.load_step());
    // And so does a write; nothing is lost or doubled.
    large_batch(ini, 3);
    ini.WriteString("1_0", "B", "B");
    IniFile fresh(path);
    EXPECT_EQ(fresh.ReadString("1_0", "B"), "B");
    EXPECT_EQ(fresh.ReadString("2_0", "K0"), big + "3");
    std::vector<std::string> keys;
    fresh.ReadSection("2_0", keys);
    EXPECT_EQ(keys.size(), 100u);
    EXPECT_EQ(read_bytes(path).size(), written.size() + std::string("B=B\r\n").size());
}

TEST(IniFileTest, WritingTheValueAKeyHasLeavesTheFileAlone) {
    TempDir dir;
    std::string path = dir.file("b.INI");
    IniFile ini(path);
    ini.WriteString("0_0", "about", "same");
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    ini.WriteString("0_0", "about", "same");
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(before.st_ino, after.st_ino) << "not replaced";
}
