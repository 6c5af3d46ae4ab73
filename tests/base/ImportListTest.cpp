#include "tests/support/Cp1251Printer.h"
// (the printer comes before the rest of GoogleTest)
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>
#include <vector>

#include "base/ImportList.h"
#include "tests/base/FaultyFileSystem.h"
#include "tests/base/TempDir.h"
#include "text/Text.h"

using namespace litomer;
using namespace litomer::literals;
using litomer::test::read_bytes;
using litomer::test::TempDir;
using litomer::test::write_bytes;

namespace {

class ImportListTest : public ::testing::Test {
  protected:
    TempDir dir;
    std::string path = dir.file("litomer.INI");
    IniFile ini{path};
    WordBase base{ini};

    int anagrams_in_file(const std::string& word) {
        IniFile again(path);
        WordBase reread(again);
        WordList results;
        return reread.find_anagrams(word, results);
    }
};

}  // namespace

// Catches a line counted in the wrong column (a word already stored counted
// as added, a blank or unstorable line as merely present), progress reported
// with stale counts, and words that never reach the file.
TEST_F(ImportListTest, AddsEachLineAndCountsWhatBecameOfIt) {
    AddFileText file = AddFileText::from_text("кот\nток\nкот\n\nа|б\n  пёс \nа=б\n"_w);
    std::vector<long long> seen;
    ImportCounts counts;
    {
        WriteBatch batch(base, std::chrono::seconds(1));
        counts = import_list(base, file, batch,
                             {[] { return true; },
                              [&](const ImportCounts& c) {
                                  seen.push_back(c.lines * 100 + c.added * 10 + c.refused);
                              }});
        batch.close();
    }
    EXPECT_EQ(counts.lines, 7);
    EXPECT_EQ(counts.added, 3);
    EXPECT_EQ(counts.refused, 3);
    EXPECT_FALSE(counts.stopped);
    EXPECT_EQ(seen, (std::vector<long long>{110, 220, 320, 421, 522, 632, 733}));
    EXPECT_EQ(anagrams_in_file("кот"_w), 2);
    EXPECT_EQ(anagrams_in_file("пёс"_w), 1);
}

// Catches a stop that is noticed a line late (one word too many added) or not
// reported, and a stop that swallows the line it came before.
TEST_F(ImportListTest, AStopEndsTheImportBeforeTheNextLine) {
    AddFileText file = AddFileText::from_text("кот\nпёс\nёж\nуж\n"_w);
    int asked = 0;
    WriteBatch batch(base, std::chrono::seconds(1));
    const ImportCounts counts =
        import_list(base, file, batch, {[&] { return ++asked <= 2; }, nullptr});
    batch.close();
    EXPECT_EQ(counts.lines, 2);
    EXPECT_EQ(counts.added, 2);
    EXPECT_TRUE(counts.stopped);
    EXPECT_EQ(anagrams_in_file("пёс"_w), 1);
    EXPECT_EQ(anagrams_in_file("ёж"_w), 0);
    std::string_view next;
    ASSERT_TRUE(file.next(next));
    EXPECT_EQ(next, "ёж"_w) << "the line after the stop is still to come";
}

// Catches lines read ahead of their turn and lost when an import ends early
// (here the first checkpoint's write fails after the first line): the next
// line of the file is the one after the last line counted, as after a stop.
TEST_F(ImportListTest, AnErrorLeavesTheLinesAfterItToCome) {
    test::FaultyFileSystem fs;
    IniFile faulty_ini(path, fs);
    WordBase faulty(faulty_ini);
    AddFileText file = AddFileText::from_text("кот\nпёс\nёж\nуж\n"_w);
    long long counted = 0;
    {
        WriteBatch batch(faulty, std::chrono::milliseconds(0));
        fs.fail(test::FaultyFileSystem::kWritev, 1, ENOSPC);
        EXPECT_THROW(
            import_list(faulty, file, batch,
                        {[] { return true; }, [&](const ImportCounts& c) { counted = c.lines; }}),
            EIniFileException);
    }
    EXPECT_EQ(counted, 1);
    std::string_view next;
    ASSERT_TRUE(file.next(next));
    EXPECT_EQ(next, "пёс"_w);
}

// Catches an import whose file differs by a byte from the one that adding the
// same words one by one leaves, on a base a person edited: an entry with an
// empty value, a comment and blank lines at a bucket's end, a second section
// of a bucket's name holding a key, a full bucket, a bucket opened meanwhile.
TEST_F(ImportListTest, LeavesTheFileThatAddingWordByWordLeaves) {
    std::string six_full, six_more;
    std::vector<std::string> six;  // distinct six-letter keys
    for (int a = 0; a < 30 && six.size() < 260; ++a)
        for (int b = a; b < 30 && six.size() < 260; ++b)
            six.push_back(
                {char(0xC0 + a), char(0xC0 + b), char(0xDF), char(0xDF), char(0xDF), char(0xDF)});
    for (int i = 0; i < 100; ++i) six_full += six[i] + "=" + six[i] + "\r\n";
    for (int i = 100; i < 190; ++i) six_more += six[i] + "=" + six[i] + "\r\n";
    const std::string start =
        "; words of my own\r\n[0_0]\r\nabout=x\r\n\r\n[3_0]\r\nКОТ=\r\n"
        "ДОМ=ДОМ\r\n; keep me\r\n\r\n[3_0]\r\nЁЖИ=ЁЖИ\r\n[6_0]\r\n"_w +
        six_full + "[6_1]\r\n" + six_more + "\r\n";
    std::string list = "ток\nжиё\nмод\nсон\nнос\n  дом \nа|б\n"_w;
    for (int i = 0; i < 260; i += 3) list += six[i] + "\n";  // full buckets, 6_1, 6_2 opened

    write_bytes(path, start);
    {
        AddFileText file = AddFileText::from_text(list);
        WriteBatch batch(base, std::chrono::seconds(1));
        import_list(base, file, batch, {[] { return true; }, nullptr});
        batch.close();
    }
    const std::string one_by_one = dir.file("one_by_one.INI");
    write_bytes(one_by_one, start);
    {
        IniFile other(one_by_one);
        WordBase words(other);
        AddFileText file = AddFileText::from_text(list);
        std::string_view line;
        while (file.next(line)) words.add_word(line);
    }
    EXPECT_EQ(read_bytes(path), read_bytes(one_by_one));
    EXPECT_NE(read_bytes(path).find("[6_2]\r\n"), std::string::npos);
    EXPECT_EQ(anagrams_in_file("иёж"_w), 1);
    EXPECT_EQ(anagrams_in_file("кот"_w), 1);
}

// Catches an import without a stop check running on silently.
TEST_F(ImportListTest, AnImportWithoutAStopCheckIsRefused) {
    AddFileText file = AddFileText::from_text("кот\n"_w);
    WriteBatch batch(base, std::chrono::seconds(1));
    EXPECT_THROW(import_list(base, file, batch, {}), std::logic_error);
    batch.close();
    EXPECT_EQ(anagrams_in_file("кот"_w), 0);
}
