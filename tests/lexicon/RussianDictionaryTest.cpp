// The system's Russian dictionary (Debian's hunspell-ru), expanded whole.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

#include "lexicon/HunspellDictionary.h"
#include "tests/lexicon/LexiconTestSupport.h"

using namespace litomer::lexicon;
using litomer::lexicon::testing::utf8_lines;

namespace {

constexpr const char* kAff = "/usr/share/hunspell/ru_RU.aff";
constexpr const char* kDic = "/usr/share/hunspell/ru_RU.dic";

bool has(const std::vector<std::string>& words, const std::string& w) {
    return std::find(words.begin(), words.end(), w) != words.end();
}

class RussianDictionaryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (::access(kDic, R_OK) != 0) GTEST_SKIP() << kDic << " is absent (package hunspell-ru)";
    }
};

}  // namespace

// Catches rules applied byte-wise or not at all, a lost or doubled entry, and
// a dedup that drops or keeps too much: the counts of a correct expansion.
TEST_F(RussianDictionaryTest, ExpandsToTheKnownCounts) {
    const HunspellDictionary dict(kAff, kDic);
    const WordList heads = dict.words(WordChoice::kHeadwords);
    EXPECT_EQ(heads.words, 146269);
    EXPECT_EQ(heads.bad_entries, 0);
    const WordList all = dict.words(WordChoice::kForms);
    EXPECT_EQ(all.words, 1437107);
    EXPECT_EQ(all.bad_entries, 0);
    EXPECT_EQ(all.unknown_flags, 0);
}

// Catches strip lengths or conditions counted in bytes of UTF-8: учесть must
// give учту and учтёт, never учело (what a byte-wise expansion makes).
TEST_F(RussianDictionaryTest, KnownFormsOfUchest) {
    const HunspellDictionary dict(kAff, kDic);
    const std::vector<std::string> words = utf8_lines(dict.words(WordChoice::kForms).text.view());
    const auto at = std::find(words.begin(), words.end(), "учесть");
    ASSERT_NE(at, words.end());
    EXPECT_TRUE(has(words, "учту"));
    EXPECT_TRUE(has(words, "учтёт"));
    EXPECT_TRUE(has(words, "учтём"));
    EXPECT_FALSE(has(words, "учело"));
    // The first word of the list is the first headword.
    EXPECT_EQ(words.front(), "ЧПУ");
}
