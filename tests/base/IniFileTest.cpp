#include "base/IniFile.h"

#include "tests/support/Cp1251Printer.h"
// (the printer comes before the rest of GoogleTest)
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>

#include "base/FileReplacer.h"
#include "base/KeyList.h"
#include "base/LetterKey.h"
#include "tests/base/FaultyFileSystem.h"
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

// ---- The file as it is on disk: faults, other writers, links ----

namespace {

using litomer::test::FaultyFileSystem;
using Op = FaultyFileSystem::Op;

std::string message_of(const std::function<void()>& call) {
    try {
        call();
    } catch (const EIniFileException& e) {
        return e.message();
    }
    return "(no error)";
}

std::vector<std::string> names_in(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

const std::string kBase = "[0_0]\r\nabout=x\r\n[4_0]\r\nЕЛОТ=ЛЕТО|ТЕЛО\r\n"_w;

}  // namespace

// Faults of reading an existing base: before, each was taken as an empty or a
// shorter file and the next write replaced the base with what little was read.
TEST(IniFileTest, ABaseThatCannotBeReadWholeIsAnErrorAndNeverWrittenOver) {
    struct Case {
        const char* what;
        std::function<void(FaultyFileSystem&)> fault;
        std::string reason;
    } cases[] = {
        {"no permission to open",
         [](FaultyFileSystem& fs) { fs.fail_on("b.INI", Op::kOpen, EACCES); }, "Permission denied"},
        {"a read error in the middle of the file",
         [](FaultyFileSystem& fs) {
             fs.short_reads(10);
             fs.fail(Op::kRead, 2, EIO);
         },
         "Input/output error"},
        {"no permission to look at it",
         [](FaultyFileSystem& fs) { fs.fail_on("b.INI", Op::kStat, EACCES); }, "Permission denied"},
        {"larger than offsets of 32 bits reach",
         [](FaultyFileSystem& fs) { fs.inflate_sizes(off_t{5} << 30); }, "File too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = dir.file("b.INI");
        write_bytes(path, kBase);
        FaultyFileSystem fs;
        c.fault(fs);
        IniFile ini(path, fs);
        const std::string error = "Unable to read " + path + ": " + c.reason;
        EXPECT_EQ(message_of([&] { ini.ReadString("0_0", "about"); }), error);
        fs.reset();
        EXPECT_TRUE(ini.unreadable());
        EXPECT_EQ(ini.ReadString("4_0", "ЕЛОТ"_w), "") << "reads give an empty base";
        std::vector<std::string> sections{"x"};
        ini.ReadSections(sections);
        EXPECT_TRUE(sections.empty());
        EXPECT_EQ(message_of([&] { ini.WriteString("1_0", "A", "A"); }), error);
        ini.begin_batch();
        EXPECT_EQ(message_of([&] { ini.WriteString("1_0", "A", "A"); }), error);
        ini.end_batch();
        EXPECT_EQ(read_bytes(path), kBase) << "the base is left as it was";
        EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"b.INI"});
    }
}

// A FIFO, a socket or a folder in the base's place: before, a FIFO blocked the
// window for ever in open(), and a folder read as an empty base.
TEST(IniFileTest, ABaseThatIsNoRegularFileIsAnErrorAtOnce) {
    TempDir dir;
    const std::string fifo = dir.file("fifo.INI"), folder = dir.file("folder.INI");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_directory(folder);
    IniFile on_fifo(fifo), on_folder(folder);
    EXPECT_EQ(message_of([&] { on_fifo.ReadString("0_0", "about"); }),
              "Unable to read " + fifo + ": not a regular file");
    EXPECT_EQ(message_of([&] { on_fifo.WriteString("0_0", "about", "x"); }),
              "Unable to read " + fifo + ": not a regular file");
    EXPECT_EQ(message_of([&] { on_folder.WriteString("0_0", "about", "x"); }),
              "Unable to read " + folder + ": Is a directory");
    struct stat st {};
    ASSERT_EQ(::stat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// A file rewritten in place while it is read: before, what was read was kept,
// torn between the old and the new text.
TEST(IniFileTest, AFileChangedWhileItIsReadIsReadAgain) {
    TempDir dir;
    const std::string path = dir.file("b.INI");
    write_bytes(path, kBase);
    FaultyFileSystem fs;
    fs.short_reads(8);
    // After the first bytes, another program rewrites the file in place.
    fs.before(Op::kRead, 2, [&] {
        std::ofstream(path, std::ios::binary | std::ios::in | std::ios::out) << "[0_0]\r\nabout=y";
    });
    IniFile ini(path, fs);
    EXPECT_EQ(ini.ReadString("0_0", "about"), "y");
    EXPECT_EQ(ini.ReadString("4_0", "ЕЛОТ"_w), "ЛЕТО|ТЕЛО"_w);
    EXPECT_GT(fs.calls(Op::kOpen), 1) << "read a second time";
}

// Every step of a write that can fail: the error is raised, the base on disk
// keeps every word it had, no temporary file is left, memory equals the file
// and the next write succeeds with everything.
TEST(IniFileTest, EachFailedStepOfAWriteLosesNothing) {
    struct Case {
        const char* what;
        Op op;
        int error;
    } cases[] = {
        {"the temporary file cannot be made", Op::kMkstemp, EACCES},
        {"the folder cannot be locked", Op::kFlock, ENOLCK},
        {"the permissions cannot be set", Op::kFchmod, EPERM},
        {"the disk is full", Op::kWritev, ENOSPC},
        {"the flush fails", Op::kFdatasync, EIO},
        {"the rename fails", Op::kRename, EXDEV},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = dir.file("b.INI");
        write_bytes(path, kBase);
        FaultyFileSystem fs;
        IniFile ini(path, fs);
        ini.WriteString("1_0", "A", "A");
        const std::string before = read_bytes(path);
        fs.fail(c.op, 1, c.error);
        try {
            ini.WriteString("1_0", "B", "B");
            ADD_FAILURE() << "no error";
        } catch (const EIniFileException& e) {
            EXPECT_EQ(e.message(), "Unable to write to " + path);
            EXPECT_EQ(e.reason(), std::strerror(c.error)) << "the system's reason goes with it";
        }
        EXPECT_EQ(read_bytes(path), before);
        EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"b.INI"});
        EXPECT_EQ(ini.ReadString("1_0", "B"), "") << "memory equals the file";
        EXPECT_EQ(ini.ReadString("1_0", "A"), "A");
        ini.WriteString("1_0", "C", "C");
        IniFile fresh(path);
        EXPECT_EQ(fresh.ReadString("4_0", "ЕЛОТ"_w), "ЛЕТО|ТЕЛО"_w);
        EXPECT_EQ(fresh.ReadString("1_0", "A"), "A");
        EXPECT_EQ(fresh.ReadString("1_0", "C"), "C");
    }
}

// A checkpoint in steps whose last step fails: the base keeps the last
// checkpoint's entries and the batch can go on.
TEST(IniFileTest, AFailedCheckpointStepKeepsTheLastCheckpoint) {
    TempDir dir;
    const std::string path = dir.file("b.INI");
    FaultyFileSystem fs;
    IniFile ini(path, fs);
    ini.begin_batch();
    ini.WriteString("1_0", "A", "A");
    ini.checkpoint();
    ini.WriteString("1_0", "B", "B");
    fs.fail(Op::kRename, 1, EIO);
    EXPECT_EQ(message_of([&] { ini.checkpoint_step(std::chrono::milliseconds(0)); }),
              "Unable to write to " + path);
    EXPECT_EQ(read_bytes(path), "[1_0]\r\nA=A\r\n");
    ini.WriteString("1_0", "C", "C");
    ini.end_batch();
    EXPECT_EQ(read_bytes(path), "[1_0]\r\nA=A\r\nC=C\r\n");
}

// Another program wrote the base after this copy was read: a single write
// takes the lock, reads the file again and writes, so both changes stay.
TEST(IniFileTest, AWriteReadsAFileChangedMeanwhileAgainUnderTheLock) {
    TempDir dir;
    const std::string path = dir.file("b.INI");
    write_bytes(path, kBase);
    FaultyFileSystem fs;
    IniFile mine(path, fs), other(path);
    mine.ReadString("0_0", "about");
    other.ReadString("0_0", "about");
    // The other write falls after this copy was last compared with the
    // file, just before the lock is taken.
    fs.at(FileSystem::Moment::kLocking, [&] { other.WriteString("3_0", "XYZ", "ZYX"); });
    mine.WriteString("3_0", "ABC", "CBA");
    IniFile fresh(path);
    EXPECT_EQ(fresh.ReadString("3_0", "XYZ"), "ZYX");
    EXPECT_EQ(fresh.ReadString("3_0", "ABC"), "CBA");
    EXPECT_EQ(mine.ReadString("3_0", "XYZ"), "ZYX") << "the copy in memory is the file";
}

// A batch's write reaches the file as this copy holds it; its owner asks
// changed_on_disk() under the lock first (see WordBase) and reread() gives
// it the file as it is now.
TEST(IniFileTest, UnderTheLockABatchSeesTheFileChangedAndCanReadItAgain) {
    TempDir dir;
    const std::string path = dir.file("b.INI");
    write_bytes(path, kBase);
    IniFile mine(path), other(path);
    mine.begin_batch();
    mine.WriteString("1_0", "A", "A");
    {
        IniFile::WriteLock lock(mine);
        EXPECT_FALSE(mine.changed_on_disk());
    }
    other.WriteString("2_0", "BC", "BC");
    {
        IniFile::WriteLock lock(mine);
        EXPECT_TRUE(mine.changed_on_disk());
        mine.reread();
        EXPECT_FALSE(mine.changed_on_disk());
        EXPECT_EQ(mine.ReadString("2_0", "BC"), "BC");
        EXPECT_EQ(mine.ReadString("1_0", "A"), "") << "the unwritten change is dropped";
        mine.WriteString("1_0", "A", "A");
        mine.checkpoint();
    }
    mine.end_batch();
    IniFile fresh(path);
    EXPECT_EQ(fresh.ReadString("1_0", "A"), "A");
    EXPECT_EQ(fresh.ReadString("2_0", "BC"), "BC");
}

// A base that is a symbolic link: before, the first write replaced the link
// by a regular file, and the target kept the old words.
TEST(IniFileTest, ABaseThatIsALinkIsWrittenThroughToItsTarget) {
    TempDir dir;
    std::filesystem::create_directory(dir.file("data"));
    std::filesystem::create_directory(dir.file("bin"));
    const std::string target = dir.file("data/words.INI"), link = dir.file("bin/b.INI");
    write_bytes(target, kBase);
    std::filesystem::create_symlink("../data/words.INI", link);
    IniFile ini(link);
    ini.WriteString("1_0", "A", "A");
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(read_bytes(target), kBase + "[1_0]\r\nA=A\r\n");
    EXPECT_EQ(names_in(dir.file("bin")), std::vector<std::string>{"b.INI"});
    EXPECT_EQ(names_in(dir.file("data")), std::vector<std::string>{"words.INI"});
}

// Temporary files a killed writer left: before, they stayed for ever. One
// that a live writer holds stays.
TEST(IniFileTest, TemporaryFilesOfKilledWritersGoAtTheNextWrite) {
    TempDir dir;
    const std::string path = dir.file("b.INI");
    write_bytes(path, kBase);
    write_bytes(path + ".aB3xYz", "[1_0]\r\nhalf");
    write_bytes(path + ".live01", "[1_0]\r\nbeing written");
    write_bytes(dir.file("other.INI.aB3xYz"), "not ours");
    int held = ::open((path + ".live01").c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    IniFile ini(path);
    EXPECT_EQ(ini.ReadString("0_0", "about"), "x");
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"b.INI", "b.INI.aB3xYz",
                                                              "b.INI.live01", "other.INI.aB3xYz"}))
        << "a reading takes no lock and removes nothing";
    ini.WriteString("1_0", "A", "A");
    EXPECT_EQ(names_in(dir.path()),
              (std::vector<std::string>{"b.INI", "b.INI.live01", "other.INI.aB3xYz"}));
    ::close(held);
}

// An outside change that keeps size and modification time: before, the stamp
// had neither inode nor change time and the copy in memory stayed stale.
TEST(IniFileTest, AnOutsideChangeThatKeepsSizeAndTimeIsSeen) {
    TempDir dir;
    const std::string path = dir.file("b.INI");
    write_bytes(path, "[1_0]\r\nA=1\r\n");
    IniFile ini(path);
    EXPECT_EQ(ini.ReadString("1_0", "A"), "1");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    ::usleep(20000);  // the change time moves on
    std::ofstream(path, std::ios::binary | std::ios::in | std::ios::out) << "[1_0]\r\nA=2\r\n";
    const timespec times[2] = {st.st_atim, st.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    EXPECT_EQ(ini.ReadString("1_0", "A"), "2");
}

// A replaced base is flushed with its folder: before, the rename itself could
// be lost to a power cut after the write was reported done. Catches too a
// folder that cannot be flushed reported as a lost write while the new base
// is in place, holding the word.
TEST(IniFileTest, AWriteFlushesTheFolderAfterTheRename) {
    TempDir dir;
    FaultyFileSystem fs;
    IniFile ini(dir.file("b.INI"), fs);
    ini.WriteString("1_0", "A", "A");
    const int renames = fs.calls(Op::kRename);
    EXPECT_EQ(fs.calls(Op::kFsync), 1);
    fs.fail(Op::kFsync, 1, EIO);
    EXPECT_EQ(message_of([&] { ini.WriteString("1_0", "B", "B"); }), "(no error)");
    EXPECT_EQ(fs.calls(Op::kRename), renames + 1);
    EXPECT_EQ(read_bytes(dir.file("b.INI")), "[1_0]\r\nA=A\r\nB=B\r\n");
    EXPECT_EQ(ini.ReadString("1_0", "B"), "B");
}

// An empty first line: the write copied it from no memory (UBSan's report).
TEST(IniFileTest, AnEmptyFirstLineIsKept) {
    TempDir dir;
    const std::string path = dir.file("b.INI");
    write_bytes(path, "\r\n[1_0]\r\n\r\nA=A\r\n");
    IniFile ini(path);
    ini.WriteString("1_0", "B", "B");
    EXPECT_EQ(read_bytes(path), "\r\n[1_0]\r\n\r\nA=A\r\nB=B\r\n");
}

// Entries that would read back otherwise are a programming error, and the
// file is not touched.
TEST(IniFileTest, WhatWouldNotReadBackIsRefused) {
    TempDir dir;
    const std::string path = dir.file("b.INI");
    IniFile ini(path);
    ini.WriteString("1_0", "A", "A");
    const std::string before = read_bytes(path);
    const std::array<std::string, 3> bad[] = {
        {"1_0", "[X", "v"},   {"1_0", ";X", "v"},  {"1_0", "X=Y", "v"}, {"1_0", "X\r\nY", "v"},
        {"1_0", "X", "a\nb"}, {"1_0", "X", " v"},  {"1_0", "X", "v\t"}, {"1]0", "X", "v"},
        {" 1_0", "X", "v"},   {"1_0\n", "X", "v"}, {"1_0", " [X", "v"},
    };
    for (const auto& e : bad) {
        SCOPED_TRACE(e[0] + "/" + e[1] + "=" + e[2]);
        EXPECT_THROW(ini.WriteString(e[0], e[1], e[2]), std::logic_error);
    }
    EXPECT_EQ(read_bytes(path), before);
}

// Rules of use that a caller can break are checked in every build: peeking
// only once the base is read whole, a commit only of a complete write under
// the lock.
TEST(IniFileTest, PeekingWhileTheBaseIsReadIsRefused) {
    TempDir dir;
    const std::string path = dir.file("b.INI");
    IniFile ini(path);
    ini.begin_batch();
    for (int i = 0; i < 20000; ++i)
        ini.WriteString("2_" + std::to_string(i / 100), "K" + std::to_string(i),
                        std::string(600, 'x'));
    ini.end_batch();
    ASSERT_FALSE(ini.load_step()) << "a reading is under way";
    EXPECT_THROW(ini.peek_section_count(), std::logic_error);
    EXPECT_THROW(ini.peek_value("2_0", "K0"), std::logic_error);
    EXPECT_THROW(ini.end_batch(), std::logic_error) << "no batch is open";
    ini.refresh();
    EXPECT_EQ(ini.peek_key_count("2_0"), 100u);
    EXPECT_THROW(ini.commit_write(), std::logic_error) << "no lock, no write";
    {
        IniFile::WriteLock lock(ini);
        EXPECT_THROW(ini.commit_write(), std::logic_error) << "no write under way";
    }
}

namespace {

// Holds the lock of a folder as another program would (flock on a
// descriptor of its own) until it goes out of scope.
struct OtherProgramsLock {
    int fd;
    explicit OtherProgramsLock(const std::string& folder)
        : fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY)) {
        EXPECT_EQ(::flock(fd, LOCK_EX), 0);
    }
    ~OtherProgramsLock() { ::close(fd); }
};

}  // namespace

// Catches a reading that waits for a lock anyone can take on the base's
// folder (the window never appeared, a search never ended), and a clean-up
// of temporary files done without the lock.
TEST(IniFileTest, ReadingNeverWaitsForTheFolderLock) {
    TempDir dir;
    const std::string path = dir.file("b.INI");
    write_bytes(path, kBase);
    write_bytes(dir.file("b.INI.Ab12Cd"), "left by a killed writer");
    {
        OtherProgramsLock held(dir.path());
        ::alarm(20);  // a reading that waits fails the test instead of blocking the suite
        IniFile ini(path);
        EXPECT_EQ(ini.ReadString("4_0", "ЕЛОТ"_w), "ЛЕТО|ТЕЛО"_w);
        ::alarm(0);
        EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"b.INI", "b.INI.Ab12Cd"}))
            << "the clean-up waits for a later write";
    }
    IniFile later(path);
    later.WriteString("1_0", "A", "A");
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"b.INI"});
}

// Catches a write that waits for the folder lock for as long as another
// program holds it, one that writes without it, and a busy base that loses
// the words written once the lock is free.
TEST(IniFileTest, AWriteWaitsForABusyFolderABoundedTimeThenFailsSayingSo) {
    TempDir dir;
    const std::string path = dir.file("b.INI");
    write_bytes(path, kBase);
    IniFile ini(path);
    EXPECT_EQ(ini.lock_wait(), FolderLock::kWriteWait);
    ini.set_lock_wait(std::chrono::milliseconds(30));
    {
        OtherProgramsLock held(dir.path());
        ::alarm(20);
        try {
            ini.WriteString("1_0", "A", "A");
            ADD_FAILURE() << "written without the lock";
        } catch (const EIniFileException& e) {
            EXPECT_EQ(e.message(), "Unable to write to " + path +
                                       ": the word base is busy (another program holds the lock "
                                       "of its folder); try again later");
        }
        ::alarm(0);
        EXPECT_EQ(read_bytes(path), kBase);
        EXPECT_EQ(ini.ReadString("1_0", "A"), "") << "memory equals the file";
    }
    ini.WriteString("1_0", "A", "A");
    EXPECT_EQ(IniFile(path).ReadString("1_0", "A"), "A");
}

// Catches an idle indexing step that skips a key length, never ends, or
// leaves a lookup with another answer than an index built on demand: every
// length with keys takes one step, then there is nothing left to do, and a
// key standing in two sections is still found in both.
TEST(IniFileTest, IdleIndexingTakesOneStepALengthAndChangesNoAnswer) {
    TempDir dir;
    const std::string path = dir.file("b.INI");
    write_bytes(path,
                "[2_0]\r\nАБ=АБ\r\nВГ=ВГ\r\n[3_0]\r\nАБВ=БАВ\r\n[5_0]\r\nАБВГД=ДВГБА\r\n"
                "[5_1]\r\nАБВГД=ГДВБА\r\n"_w);
    IniFile ini(path);
    ini.refresh();
    int steps = 0;
    while (ini.index_step()) ASSERT_LT(++steps, 100) << "the steps never end";
    EXPECT_EQ(steps, 3) << "one step for each of the lengths 2, 3 and 5";
    EXPECT_FALSE(ini.index_step());
    IniFile::KeyHit hits[4];
    EXPECT_EQ(ini.peek_key_everywhere("АБВГД"_w, hits, 4), 2u);
    EXPECT_EQ(ini.ReadString("3_0", "АБВ"_w), "БАВ"_w);
    EXPECT_EQ(ini.ReadString("2_0", "ВГ"_w), "ВГ"_w);
    // A key of a new length written afterwards is found as well.
    ini.WriteString("4_0", "АБВГ"_w, "ГВБА"_w);
    EXPECT_EQ(ini.ReadString("4_0", "АБВГ"_w), "ГВБА"_w);
}

// Catches a reading that leaves the memory the program freed before it (the
// tables of the copy read before, an import's words) with the allocator: a
// heap of small blocks is freed but for its last one, which keeps the
// allocator from giving the rest back by itself, and reading a base gives
// it back.
TEST(IniFileTest, AReadingGivesBackTheMemoryFreedBeforeIt) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's allocator keeps freed memory on purpose";
#else
    // Resident memory of this process now, in KiB.
    auto resident_kib = [] {
        std::ifstream status("/proc/self/status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
        return 0L;
    };
    TempDir dir;
    const std::string path = dir.file("b.INI");
    write_bytes(path, "[6_0]\r\nЕИМПРР=ПРИМЕР\r\n"_w);
    std::vector<char*> blocks;
    for (int i = 0; i < 40000; ++i) {
        blocks.push_back(static_cast<char*>(std::malloc(1000)));
        std::memset(blocks.back(), 1, 1000);
    }
    for (size_t i = 0; i + 1 < blocks.size(); ++i) std::free(blocks[i]);
    const long kept = resident_kib();
    IniFile ini(path);
    EXPECT_EQ(ini.ReadString("6_0", "ЕИМПРР"_w, ""), "ПРИМЕР"_w);
    EXPECT_LT(resident_kib(), kept - 20000) << "KiB resident after the reading; before: " << kept;
    std::free(blocks.back());
#endif
}
