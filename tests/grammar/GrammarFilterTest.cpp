// The game rule and tag filters over the real dictionary.
#include "../support/Cp1251Printer.h"

#include "grammar/GrammarFilter.h"

#include <gtest/gtest.h>

#include "GrammarTestSupport.h"
#include "grammar/GrammarError.h"

namespace litomer::grammar {
namespace {

using test::real_dictionary;

class GrammarFilterTest : public ::testing::Test {
  protected:
    void SetUp() override { SKIP_WITHOUT_GRAMMAR(); }
    static bool keeps(const GrammarFilter& f, const std::string& utf8) {
        return f.accepts(utf8_to_cp1251(utf8));
    }
    static GrammarFilter tags(std::initializer_list<const char*> lists, bool game = false) {
        std::vector<GrammemeSet> sets;
        for (const char* l : lists) sets.push_back(parse_grammemes(real_dictionary(), l));
        return GrammarFilter(real_dictionary(), game, sets);
    }
};

TEST_F(GrammarFilterTest, GameRule) {
    const GrammarFilter game(real_dictionary(), true, {});
    ASSERT_TRUE(game.active());
    const struct {
        const char* word;
        bool kept;
    } cases[] = {
        {"пальто", true},                   // indeclinable: still a noun in the nominative singular
        {"ПАЛЬТО", true},                   // the base's upper case
        {"ножницы", true},                  // plural only: the plural counts
        {"ёж", true},        {"ЕЖ", true},  // е read as ё
        {"кот", true},       {"столы", false},   // a plural of a noun that has a singular
        {"коты", true},                          // ... but also a plural-only noun (boots)
        {"кота", false},                         // another case
        {"стали", false},                        // plural noun and verb
        {"сталь", true},     {"Москва", false},  // Geox
        {"МГУ", false},                          // Abbr, Orgn
        {"Иван", false},                         // Name
        {"Петров", false},                       // Surn, an adjective and a plural name
        {"красивый", false},                     // an adjective
        {"бежать", false},                       // a verb
        {"абвгд", false},                        // no parse at all
    };
    for (const auto& c : cases) EXPECT_EQ(keeps(game, c.word), c.kept) << c.word;
}

TEST_F(GrammarFilterTest, GameRuleOnTags) {
    const Dictionary& d = real_dictionary();
    for (const Parse& p : d.parses(utf8_to_cp1251("ножницы")))
        EXPECT_EQ(game_tag(d, p.tag), d.tag_text(p.tag).find("nomn") != std::string_view::npos);
}

TEST_F(GrammarFilterTest, AnySetMayMatchWithinOneParse) {
    const GrammarFilter infn = tags({"INFN"});
    EXPECT_TRUE(keeps(infn, "бежать"));
    EXPECT_FALSE(keeps(infn, "бегу"));
    const GrammarFilter adj_or_verb = tags({"ADJF,femn,sing", "VERB"});
    EXPECT_TRUE(keeps(adj_or_verb, "красивая"));
    EXPECT_TRUE(keeps(adj_or_verb, "бегу"));
    EXPECT_FALSE(keeps(adj_or_verb, "красивый"));
    EXPECT_FALSE(keeps(adj_or_verb, "кот"));
    // All grammemes of a set must lie in one parse: стали is plural (noun) and
    // a verb, but no parse is a singular verb.
    EXPECT_FALSE(keeps(tags({"VERB,sing"}), "стали"));
    EXPECT_TRUE(keeps(tags({"NOUN,sing,gent"}), "стали"));
}

TEST_F(GrammarFilterTest, GameRuleAndSetsMeetInOneParse) {
    const GrammarFilter anim_game = tags({"anim"}, true);
    EXPECT_TRUE(keeps(anim_game, "кот"));
    EXPECT_FALSE(keeps(anim_game, "пальто"));
    EXPECT_FALSE(keeps(anim_game, "котом"));
}

TEST_F(GrammarFilterTest, InactiveFilterKeepsEverything) {
    const GrammarFilter none;
    EXPECT_FALSE(none.active());
    EXPECT_TRUE(keeps(none, "абвгд"));
    EXPECT_FALSE(GrammarFilter(real_dictionary(), false, {}).active());
}

TEST_F(GrammarFilterTest, GrammemeLists) {
    const Dictionary& d = real_dictionary();
    const GrammemeSet s = parse_grammemes(d, " NOUN , nomn,sing");
    EXPECT_TRUE(s.has(static_cast<unsigned>(d.grammeme("NOUN"))));
    EXPECT_TRUE(s.has(static_cast<unsigned>(d.grammeme("nomn"))));
    EXPECT_TRUE(s.has(static_cast<unsigned>(d.grammeme("sing"))));
    EXPECT_FALSE(s.has(static_cast<unsigned>(d.grammeme("plur"))));
    for (const char* bad : {"NOUN,noun", "сущ", "", ",", "NOUN;nomn"})
        EXPECT_THROW(parse_grammemes(d, bad), GrammarError) << bad;
}

}  // namespace
}  // namespace litomer::grammar
