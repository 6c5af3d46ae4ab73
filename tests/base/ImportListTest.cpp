#include "tests/support/Cp1251Printer.h"
// (the printer comes before the rest of GoogleTest)
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <vector>

#include "base/ImportList.h"
#include "tests/base/TempDir.h"
#include "text/Text.h"

using namespace litomer;
using namespace litomer::literals;
using litomer::test::TempDir;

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
        std::vector<std::string> results;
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

// Catches an import without a stop check running on silently.
TEST_F(ImportListTest, AnImportWithoutAStopCheckIsRefused) {
    AddFileText file = AddFileText::from_text("кот\n"_w);
    WriteBatch batch(base, std::chrono::seconds(1));
    EXPECT_THROW(import_list(base, file, batch, {}), std::logic_error);
    batch.close();
    EXPECT_EQ(anagrams_in_file("кот"_w), 0);
}
