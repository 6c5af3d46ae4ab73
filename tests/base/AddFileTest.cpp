#include "tests/support/Cp1251Printer.h"
// (the printer comes before the rest of GoogleTest)
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <stdexcept>

#include "base/AddFile.h"
#include "tests/base/FaultyFileSystem.h"
#include "tests/base/TempDir.h"
#include "text/Text.h"

using namespace litomer;
using namespace litomer::literals;
using litomer::test::FaultyFileSystem;
using litomer::test::TempDir;
using Op = FaultyFileSystem::Op;
using litomer::test::write_bytes;

namespace {
std::vector<std::string> lines_of(AddFileText& t) {
    std::vector<std::string> v;
    std::string_view line;
    while (t.next(line)) v.emplace_back(line);
    return v;
}
}  // namespace

TEST(AddFileTest, LineRules) {
    using V = std::vector<std::string>;
    struct Case {
        std::string text;
        V lines;
    } cases[] = {
        {"", {}},
        {"a\r\nb\r\nc\r\n", {"a", "b", "c"}},
        {"a\rb\rc", {"a", "b", "c"}},
        {"a\nb\n", {"a", "b"}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\r\n\r\nb\r\n", {"a", "", "b"}},
        {"a\n\r\nb", {"a", "", "b"}},
        {"\n", {""}},
        {std::string("a\nb\0c\nd", 7), {"a", "b"}},
        {std::string("\0abc", 4), {}},
        {" a \n", {" a "}},
    };
    for (const auto& c : cases) {
        AddFileText t = AddFileText::from_text(c.text);
        EXPECT_EQ(t.line_count(), c.lines.size()) << testing::PrintToString(c.text);
        EXPECT_EQ(lines_of(t), c.lines) << testing::PrintToString(c.text);
    }
}

TEST(AddFileTest, TheLineCountIsTheLinesTakenWhereverTheBreaksFall) {
    // Line ends of every kind, shifted through every position of a word of
    // eight bytes, so a CR LF also falls across two of them.
    const std::string breaks = "a\r\nbc\rd\n\n\r\r\ne\r";
    for (size_t shift = 0; shift < 24; ++shift) {
        std::string text = std::string(shift, 'x') + breaks + breaks + std::string(shift % 5, 'y');
        AddFileText t = AddFileText::from_text(text);
        EXPECT_EQ(t.line_count(), lines_of(t).size()) << testing::PrintToString(text);
    }
}

TEST(AddFileTest, ReadsTheWholeFileAndReportsWhatCannotBeRead) {
    TempDir dir;
    std::string text;
    for (int i = 0; i < 20000; ++i) text += "слово"_w + IntToStr(i) + "\r\n";
    write_bytes(dir.file("add.ini"), text);
    AddFileText t(dir.file("add.ini"));
    EXPECT_EQ(t.line_count(), 20000u);
    std::string_view line;
    for (int i = 0; i < 15000; ++i) ASSERT_TRUE(t.next(line));
    t.give_back_taken();  // the lines still to come stay readable
    std::vector<std::string> rest = lines_of(t);
    ASSERT_EQ(rest.size(), 5000u);
    EXPECT_EQ(rest.back(), "слово19999"_w);

    std::filesystem::create_directory(dir.file("folder.ini"));
    EXPECT_THROW(AddFileText{dir.file("folder.ini")}, Exception);
    EXPECT_THROW(AddFileText{dir.file("none.ini")}, Exception);
}

// Catches lines read ahead that cannot be taken again: a rewind to a line
// already taken makes it the next one, memory below a kept line is not given
// back, and a rewind past the lines taken or into memory given back is
// refused, not read as zeros.
TEST(AddFileTest, ARewindTakesLinesAgainUnlessTheirMemoryWentBack) {
    std::string text;
    for (int i = 0; i < 20000; ++i) text += "слово"_w + IntToStr(i) + "\r\n";
    AddFileText t = AddFileText::from_text(text);
    std::string_view line;
    for (int i = 0; i < 10000; ++i) ASSERT_TRUE(t.next(line));
    const size_t kept = t.position();  // the line "слово10000"
    for (int i = 0; i < 5000; ++i) ASSERT_TRUE(t.next(line));
    t.give_back_taken(kept);
    t.rewind(kept);
    ASSERT_TRUE(t.next(line));
    EXPECT_EQ(line, "слово10000"_w);
    EXPECT_THROW(t.rewind(t.position() + 1), std::logic_error);
    t.give_back_taken();
    EXPECT_THROW(t.rewind(0), std::logic_error);
}

// Catches a UTF-8 word list read byte by byte as Windows-1251 (garbage words
// that look added) and a Windows-1251 list taken for UTF-8.
TEST(AddFileTest, EncodingIsDecidedAndUtf8LinesAreConverted) {
    using V = std::vector<std::string>;
    using E = AddFileText::Encoding;
    const std::string bom = "\xEF\xBB\xBF";
    const std::string sub(1, kNoCp1251Char);
    const std::string ascii_run(300 << 10, 'x');  // longer than the window decided on
    struct Case {
        const char* what;
        std::string bytes;
        E encoding;
        V lines;
    } cases[] = {
        {"Windows-1251", "пример\r\nлето\r\n"_w, E::kCp1251, {"пример"_w, "лето"_w}},
        {"Windows-1251 with Ё", "ёж\nЁЛКА"_w, E::kCp1251, {"ёж"_w, "ЁЛКА"_w}},
        {"ASCII alone", "abc\ndef\n", E::kCp1251, {"abc", "def"}},
        {"UTF-8", "пример\nлето\n", E::kUtf8, {"пример"_w, "лето"_w}},
        {"UTF-8, CR LF", "пример\r\nёж\r\n", E::kUtf8, {"пример"_w, "ёж"_w}},
        {"UTF-8, CR", "пример\rлето", E::kUtf8, {"пример"_w, "лето"_w}},
        {"BOM", bom + "пример\r\n", E::kUtf8, {"пример"_w}},
        {"BOM, ASCII", bom + "abc\n", E::kUtf8, {"abc"}},
        {"BOM alone", bom, E::kUtf8, {}},
        {"BOM, empty line", bom + "\n", E::kUtf8, {""}},
        {"UTF-8, letters Windows-1251 lacks",
         "café\n😀\n日本\nлето",
         E::kUtf8,
         {"caf" + sub, sub, sub + sub, "лето"_w}},
        {"UTF-8 after a long ASCII run", ascii_run + "\nпример", E::kUtf8, {ascii_run, "пример"_w}},
        {"Windows-1251 after a long ASCII run",
         ascii_run + "\n" + "пример"_w,
         E::kCp1251,
         {ascii_run, "пример"_w}},
        {"a malformed byte beyond the window",
         "ёж\n" + ascii_run + "\nл\xFFто",
         E::kUtf8,
         {"ёж"_w, ascii_run, "л"_w + sub + "то"_w}},
        {"UTF-8 line trimmed", "  лето \t\n", E::kUtf8, {"лето"_w}},
        // Malformed UTF-8 after a byte order mark is marked, never read as a
        // character: C0 A0 is an overlong blank, C0 AF an overlong "/".
        {"BOM, overlong forms",
         bom + "\xD0\xBA\xC0\xA0\xD1\x82\n\xD0\xBA\xC0\xAF\xD1\x82",
         E::kUtf8,
         {"к"_w + sub + sub + "т"_w, "к"_w + sub + sub + "т"_w}},
        {"BOM, a surrogate", bom + "\xED\xA0\x80", E::kUtf8, {sub + sub + sub}},
        {"overlong forms are no UTF-8", "\xD0\xBA\xC0\xAF", E::kCp1251, {"\xD0\xBA\xC0\xAF"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AddFileText t = AddFileText::from_text(c.bytes);
        EXPECT_EQ(t.encoding(), c.encoding);
        EXPECT_EQ(t.line_count(), c.lines.size());
        EXPECT_EQ(lines_of(t), c.lines);
    }
}

// Catches a word list the program made (Windows-1251) taken for UTF-8 when
// its bytes happen to be valid UTF-8 or begin like a byte order mark.
TEST(AddFileTest, Cp1251TextIsNotGuessed) {
    const std::string looks_utf8 = "\xD0\xB0\n\xEF\xBB\xBF\n";
    for (const std::string& text : {looks_utf8, "\xEF\xBB\xBFx\n" + looks_utf8}) {
        AddFileText t = AddFileText::from_cp1251_text(text);
        EXPECT_EQ(t.encoding(), AddFileText::Encoding::kCp1251);
        std::string joined;
        for (const std::string& line : lines_of(t)) joined += line + "\n";
        EXPECT_EQ(joined, text);
    }
}

// Catches a line of many megabytes converted (copied) whole: it is no word.
TEST(AddFileTest, AnEnormousUtf8LineIsNotConverted) {
    std::string huge;
    for (int i = 0; i < 1000; ++i) huge += "слово";
    AddFileText t = AddFileText::from_text("ёж\n" + huge + "\nкот\n");
    std::string_view line;
    ASSERT_TRUE(t.next(line));
    EXPECT_EQ(line, "ёж"_w);
    ASSERT_TRUE(t.next(line));
    EXPECT_EQ(line, huge) << "handed on as it is, too long to be a word";
    ASSERT_TRUE(t.next(line));
    EXPECT_EQ(line, "кот"_w);
}

// Catches an add file that is no regular file (a FIFO) blocking the window in
// open() for ever: it is refused at once.
TEST(AddFileTest, OnlyARegularFileIsRead) {
    TempDir dir;
    const std::string fifo = dir.file("add.ini");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_TRUE(AddFileText::exists(fifo));
    ::alarm(10);  // a hang fails the test instead of blocking the suite
    try {
        AddFileText t(fifo);
        ADD_FAILURE() << "a FIFO was read";
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), "Cannot open file \"" + fifo + "\". Not a regular file");
    }
    ::alarm(0);
    // A link to a regular file is read.
    write_bytes(dir.file("list.txt"), "кот\n"_w);
    std::filesystem::create_symlink(dir.file("list.txt"), dir.file("link.ini"));
    AddFileText linked(dir.file("link.ini"));
    EXPECT_EQ(lines_of(linked), std::vector<std::string>{"кот"_w});
    EXPECT_FALSE(AddFileText::exists(dir.file("none.ini")));
}

// Catches a failed or cut reading of the add file taken as its end (an import
// of part of the list that reports success), a wrong reason in the message,
// and a descriptor left open on the way out.
TEST(AddFileTest, EveryFailureWhileReadingIsAnError) {
    TempDir dir;
    const std::string path = dir.file("add.ini");
    std::string text;
    for (int i = 0; i < 3000; ++i) text += "слово"_w + IntToStr(i) + "\r\n";
    struct Case {
        const char* what;
        std::function<void(FaultyFileSystem&)> fault;
        std::string reason;
        bool opened;  // the file was open when the fault came
    };
    const std::vector<Case> cases = {
        {"stat fails", [](FaultyFileSystem& fs) { fs.fail(Op::kStat, 1, EACCES); },
         "Permission denied", false},
        {"open fails", [](FaultyFileSystem& fs) { fs.fail(Op::kOpen, 1, EMFILE); },
         "Too many open files", false},
        {"fstat fails", [](FaultyFileSystem& fs) { fs.fail(Op::kFstat, 1, EIO); },
         "Input/output error", true},
        {"a folder put in its place before the open",
         [&](FaultyFileSystem& fs) {
             fs.before(Op::kOpen, 1, [&] {
                 std::filesystem::remove(path);
                 std::filesystem::create_directory(path);
             });
         },
         "Is a directory", true},
        {"a FIFO put in its place before the open",
         [&](FaultyFileSystem& fs) {
             fs.before(Op::kOpen, 1, [&] {
                 std::filesystem::remove(path);
                 ::mkfifo(path.c_str(), 0600);
             });
         },
         "Not a regular file", true},
        {"the first read fails", [](FaultyFileSystem& fs) { fs.fail(Op::kRead, 1, EIO); },
         "Input/output error", true},
        {"a read midway fails",
         [](FaultyFileSystem& fs) {
             fs.short_reads(4096);
             fs.fail(Op::kRead, 3, EIO);
         },
         "Input/output error", true},
        {"the file is cut while it is read",
         [&](FaultyFileSystem& fs) {
             fs.short_reads(4096);
             fs.before(Op::kRead, 3, [&] { std::filesystem::resize_file(path, 10000); });
         },
         "The file shrank while it was read", true},
        {"the file ends before the size it had",
         [](FaultyFileSystem& fs) { fs.inflate_sizes(100); }, "The file shrank while it was read",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(path);
        write_bytes(path, text);
        FaultyFileSystem fs;
        c.fault(fs);
        ::alarm(10);  // a FIFO that blocks fails the test instead of the suite
        try {
            AddFileText t(path, fs);
            ADD_FAILURE() << "read as " << t.line_count() << " lines";
        } catch (const Exception& e) {
            EXPECT_EQ(e.message(), "Cannot open file \"" + path + "\". " + c.reason);
        }
        ::alarm(0);
        EXPECT_EQ(fs.calls(Op::kClose), c.opened ? 1 : 0);
    }
}

// Catches short reads taken as the end of the file, and a file read a line
// (or a few bytes) at a time, which would slow a large import down.
TEST(AddFileTest, ShortReadsAreReadOnAndLargeFilesAreReadInLargePieces) {
    TempDir dir;
    const std::string path = dir.file("add.ini");
    std::string text;
    for (int i = 0; i < 3000; ++i) text += "слово"_w + IntToStr(i) + "\n";
    write_bytes(path, text);
    {
        FaultyFileSystem fs;
        fs.short_reads(1000);
        AddFileText t(path, fs);
        EXPECT_EQ(t.line_count(), 3000u);
        const std::vector<std::string> lines = lines_of(t);
        ASSERT_EQ(lines.size(), 3000u);
        EXPECT_EQ(lines.back(), "слово2999"_w);
    }
    // 2.5 MiB: three pieces and the read that finds the end.
    std::string big;
    while (big.size() < (size_t{5} << 19)) big += "кот\n"_w;
    write_bytes(path, big);
    FaultyFileSystem fs;
    AddFileText t(path, fs);
    EXPECT_EQ(t.line_count(), big.size() / 4);
    EXPECT_LE(fs.calls(Op::kRead), 4);
}

// A large list is read with calls between its pieces (the window answers
// there), and reads the same; an error raised there ends the reading.
TEST(AddFileTest, ALargeListIsReadWithCallsBetweenItsPieces) {
    TempDir dir;
    const std::string path = dir.file("add.ini");
    // Six pieces, the last one half full.
    const std::string line = std::string(63, 'x') + "\n";
    std::string big;
    while (big.size() < AddFileText::kPiece * 11 / 2) big += line;
    write_bytes(path, big);
    FaultyFileSystem fs;
    std::vector<int> reads_at_call;
    AddFileText t(
        path, [&] { reads_at_call.push_back(fs.calls(Op::kRead)); }, fs);
    EXPECT_EQ(t.line_count(), big.size() / line.size());
    EXPECT_EQ(reads_at_call, (std::vector<int>{2, 4, 6})) << "a call after every two pieces";
    AddFileText plain(path);
    EXPECT_EQ(lines_of(t), lines_of(plain));

    int calls = 0;
    const auto interrupted = [&] {
        AddFileText never(path, [&] {
            if (++calls == 2) throw std::runtime_error("stopped");
        });
    };
    EXPECT_THROW(interrupted(), std::runtime_error);
    EXPECT_EQ(calls, 2);
}

// Catches a file that grows while it is read losing its new end.
TEST(AddFileTest, AFileThatGrowsWhileReadIsReadToItsNewEnd) {
    TempDir dir;
    const std::string path = dir.file("add.ini");
    write_bytes(path, "кот\nпёс\n"_w);
    FaultyFileSystem fs;
    fs.before(Op::kRead, 1, [&] { std::ofstream(path, std::ios::app) << std::string("ёж\n"_w); });
    AddFileText t(path, fs);
    EXPECT_EQ(lines_of(t), (std::vector<std::string>{"кот"_w, "пёс"_w, "ёж"_w}));
}

// Catches a move that drops what the text was read as (the lines of a UTF-8
// list then came out unconverted) or the line just taken (its view dangled).
TEST(AddFileTest, AMovedTextGoesOnWhereItWas) {
    const std::string longest = "превысокомногорассмотрительствующий";  // 35 letters
    AddFileText t = AddFileText::from_text(longest + "\nкот\nпёс\n");
    ASSERT_EQ(t.encoding(), AddFileText::Encoding::kUtf8);
    std::string_view first;
    ASSERT_TRUE(t.next(first));
    AddFileText moved(std::move(t));
    EXPECT_EQ(first, utf8_to_cp1251(longest)) << "the line taken before the move";
    EXPECT_EQ(moved.encoding(), AddFileText::Encoding::kUtf8);
    EXPECT_EQ(moved.line_count(), 3u);
    EXPECT_EQ(lines_of(moved), (std::vector<std::string>{"кот"_w, "пёс"_w}));
}
