// The parses of hand-picked words: homonyms, plural-only nouns, е read as ё,
// case-blind lookup of names and abbreviations, lemmas in lower case.
#include "../support/Cp1251Printer.h"

#include "grammar/Dictionary.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "GrammarTestSupport.h"

namespace litomer::grammar {
namespace {

using test::parse_lines;
using test::real_dictionary;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsSupersetOf;

// Looks up hand-picked words in the real dictionary and compares the parses as text lines: the
// word as asked, a tab, the lemma, a tab, the tag. Words with no parse give a dash after the first
// tab. The tests share the one dictionary and only read it, so their order does not matter.
class DictionaryTest : public ::testing::Test {
  protected:
    void SetUp() override { SKIP_WITHOUT_GRAMMAR(); }
};

TEST_F(DictionaryTest, HomonymsGiveEveryParse) {
    const auto lines = parse_lines(real_dictionary(), "стали");
    EXPECT_THAT(lines, Contains("стали\tстать\tVERB,perf,intr,plur,past,indc"));
    EXPECT_THAT(lines, Contains("стали\tсталь\tNOUN,inan,femn,plur,nomn"));
    EXPECT_THAT(lines, Contains("стали\tсталь\tNOUN,inan,femn,sing,gent"));
    // Three of the parses are named above; the count covers the rest, so a lost or doubled parse
    // fails too.
    EXPECT_EQ(lines.size(), 6u);
}

TEST_F(DictionaryTest, PluralOnlyNoun) {
    // ElementsAre also fixes the order: the lines come sorted, so accs stands before nomn.
    EXPECT_THAT(parse_lines(real_dictionary(), "ножницы"),
                ElementsAre("ножницы\tножницы\tNOUN,inan,GNdr,Pltm,plur,accs",
                            "ножницы\tножницы\tNOUN,inan,GNdr,Pltm,plur,nomn"));
}

TEST_F(DictionaryTest, YeIsReadAsYoInAnyCase) {
    // Each entry starts at the tab, so the asked spelling can go in front: ЕЖ gives "ЕЖ", then the
    // lemma ёж, still in lower case and with ё.
    const std::vector<std::string> expected = {"\tёж\tNOUN,anim,masc,sing,nomn",
                                               "\tёж\tNOUN,inan,masc,sing,accs",
                                               "\tёж\tNOUN,inan,masc,sing,nomn"};
    for (const std::string word : {"ёж", "еж", "ЕЖ", "Ёж", "ЁЖ"}) {
        std::vector<std::string> want;
        for (const auto& e : expected) want.push_back(word + e);
        EXPECT_EQ(parse_lines(real_dictionary(), word), want) << word;
    }
    // ё is not read as е: "всё" has parses of its own, "ёще" none.
    EXPECT_THAT(parse_lines(real_dictionary(), "ёще"), ElementsAre("ёще\t-"));
}

TEST_F(DictionaryTest, NamesAndAbbreviationsAreFoundInEveryCase) {
    for (const std::string word : {"Москва", "москва", "МОСКВА"})
        EXPECT_THAT(parse_lines(real_dictionary(), word),
                    Contains(word + "\tмосква\tNOUN,inan,femn,Sgtm,Geox,sing,nomn"));
    for (const std::string word : {"МГУ", "мгу"})
        EXPECT_THAT(parse_lines(real_dictionary(), word),
                    Contains(word + "\tмгу\tNOUN,inan,masc,Sgtm,Fixd,Abbr,Orgn,sing,nomn"));
    // An exact match, unlike its neighbours: this form has a single parse.
    EXPECT_THAT(parse_lines(real_dictionary(), "ИВАН"),
                ElementsAre("ИВАН\tиван\tNOUN,anim,masc,Name,sing,nomn"));
    // Other parses may exist. The third one shows a lemma with ё found from a form written with Е.
    EXPECT_THAT(parse_lines(real_dictionary(), "ПЕТРОВ"),
                IsSupersetOf({"ПЕТРОВ\tпетров\tNOUN,anim,masc,Sgtm,Surn,sing,nomn",
                              "ПЕТРОВ\tпетров\tADJF,masc,sing,nomn",
                              "ПЕТРОВ\tпётр\tNOUN,anim,masc,Name,plur,gent"}));
}

TEST_F(DictionaryTest, IndeclinableNounHasEveryCase) {
    const auto lines = parse_lines(real_dictionary(), "пальто");
    // Six cases in two numbers, all spelled alike, make 12 parses.
    EXPECT_EQ(lines.size(), 12u);
    EXPECT_THAT(lines, Contains("пальто\tпальто\tNOUN,inan,neut,Fixd,sing,nomn"));
}

TEST_F(DictionaryTest, LemmaOfAPrefixedForm) {
    // Superlatives take the prefix наи-; the lemma drops it.
    EXPECT_THAT(parse_lines(real_dictionary(), "наилучший"),
                Contains("наилучший\tхороший\tADJF,Supr,Qual,masc,sing,nomn"));
}

TEST_F(DictionaryTest, WordsWithoutParse) {
    // A known word with a hyphen or a blank after it must not match by its beginning.
    for (const std::string& word :
         std::vector<std::string>{"", "абвгд", "кот-", "qwerty", "кот ", std::string(300, 'a')})
        EXPECT_TRUE(real_dictionary().parses(utf8_to_cp1251(word)).empty()) << word;
}

TEST_F(DictionaryTest, GrammemeNames) {
    const Dictionary& d = real_dictionary();
    EXPECT_EQ(d.grammeme_count(), 113u);
    const int noun = d.grammeme("NOUN");
    // An unknown name gives -1, which the cast below would turn into a huge index, so the test
    // stops here.
    ASSERT_GE(noun, 0);
    EXPECT_EQ(d.grammeme_name(static_cast<uint32_t>(noun)), "NOUN");
    // Unlike words, grammeme names are matched with their case.
    EXPECT_EQ(d.grammeme("noun"), -1);
    EXPECT_EQ(d.grammeme(""), -1);
    // Numbers run from 0 to count - 1, so the count itself is the first one refused.
    EXPECT_THROW(d.grammeme_name(d.grammeme_count()), std::logic_error);
    EXPECT_THROW(d.tag_text(d.tag_count()), std::logic_error);
}

}  // namespace
}  // namespace litomer::grammar
