// The game-word set made with the grammar file: its key reads a word in any
// case and е as ё, and over the real dictionary it lets through every word the
// game rule keeps while turning away nearly all the others.
#include "../support/Cp1251Printer.h"

#include "grammar/GameWords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>

#include "GrammarTestSupport.h"
#include "grammar/Dawg.h"
#include "grammar/GrammarFilter.h"

namespace litomer::grammar {
namespace {

using test::real_dictionary;

TEST(GameWordHash, SameKeyInAnyCaseAndWithYeForYo) {
    const struct {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"ёж", "ЁЖ", true},
        {"ёж", "еж", true},
        {"ёж", "Еж", true},
        {"ёлка", "ЕЛКА", true},
        {"ёж", "ёжа", false},
        {"кот", "кто", false},
        {"абвгдежз", "абвгдежзи", false},  // a word one past a whole chunk
        {"абвгдежз", "АБВГДЕЖЗ", true},
        {"", "а", false},
        {"кот", "cat", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(game_word_hash(utf8_to_cp1251(c.a)) == game_word_hash(utf8_to_cp1251(c.b)),
                  c.same)
            << c.a << " / " << c.b;
}

TEST(GameWordsFilter, AnswersByTheBitsOfItsBlock) {
    // All bits set: every word may be a game word; none set: none is.
    const std::vector<unsigned char> full(4 * GameWords::kBlockBytes, 0xFF);
    const std::vector<unsigned char> empty(4 * GameWords::kBlockBytes, 0);
    for (const char* w : {"кот", "", "абвгд"}) {
        EXPECT_TRUE(GameWords(full.data(), 4).may_hold(utf8_to_cp1251(w))) << w;
        EXPECT_FALSE(GameWords(empty.data(), 4).may_hold(utf8_to_cp1251(w))) << w;
    }
    EXPECT_THROW(GameWords(full.data(), 0), std::logic_error);
}

// Every word form of the dictionary, as the DAWG holds it (lower case, ё where written).
std::vector<std::string> every_form(const GrammarFile& f) {
    const Dawg dawg(f.units(), f.unit_count(), f.guide(), f.guide_units());
    std::vector<std::string> forms;
    std::string word;
    std::function<void(uint32_t)> visit = [&](uint32_t node) {
        for (unsigned char c = dawg.child(node); c != 0;) {
            const uint32_t next = dawg.follow(node, c);
            if (c == 1) {
                forms.push_back(word);
            } else {
                word.push_back(static_cast<char>(c));
                visit(next);
                word.pop_back();
            }
            c = dawg.sibling(next);
        }
    };
    visit(Dawg::kRoot);
    return forms;
}

class GameWordsTest : public ::testing::Test {
  protected:
    void SetUp() override { SKIP_WITHOUT_GRAMMAR(); }
    // The game rule by the lookup alone, without the set.
    static bool rule_by_lookup(std::string_view word) {
        static const std::vector<bool> game = [] {
            const Dictionary& d = real_dictionary();
            std::vector<bool> g(d.tag_count());
            for (uint32_t t = 0; t < d.tag_count(); ++t) g[t] = game_tag(d, t);
            return g;
        }();
        return real_dictionary().any_tag(word, [](uint32_t tag) { return game[tag]; });
    }
};

TEST_F(GameWordsTest, FilterGivesTheRulesAnswerForEveryFormOfTheDictionary) {
    const Dictionary& d = real_dictionary();
    const GrammarFilter game(d, true, {});
    const std::vector<std::string> forms = every_form(GrammarFile::open(test::grammar_file()));
    ASSERT_GT(forms.size(), 3'000'000u);
    size_t game_forms = 0, others = 0, others_let_through = 0, mismatches = 0;
    for (const std::string& form : forms) {
        std::string without_yo = form;
        for (char& c : without_yo)
            if (c == '\xB8') c = '\xE5';
        // As the dictionary writes it, as the base holds it, and with е for ё.
        for (const std::string& w : {form, AnsiUpperCase(form), AnsiUpperCase(without_yo)}) {
            const bool expected = rule_by_lookup(w);
            if (game.accepts(w) != expected && ++mismatches <= 10)
                ADD_FAILURE() << cp1251_to_utf8(w) << ": the rule says " << expected;
        }
        if (rule_by_lookup(form)) {
            ++game_forms;
        } else {
            ++others;
            others_let_through += d.may_be_game_word(form);
        }
    }
    EXPECT_EQ(mismatches, 0u);
    EXPECT_GT(game_forms, 50'000u);
    // The set is worth asking: it turns away all but a few of the other words.
    EXPECT_LT(others_let_through, others / 200) << "of " << others;
}

// The set is asked only while it was made for every tag the rule passes: a
// file whose set lacks the words of one game tag is answered by the lookup.
TEST_F(GameWordsTest, SetMadeForOtherTagsIsNotAsked) {
    std::string bytes = test::read_bytes(test::grammar_file());
    auto u32 = [&bytes](size_t at) {
        uint32_t v;
        std::memcpy(&v, bytes.data() + at, 4);
        return v;
    };
    // A set that holds no word at all.
    std::memset(bytes.data() + u32(92), 0, size_t{GameWords::kBlockBytes} * u32(88));
    test::reseal(bytes);
    const std::string kot = utf8_to_cp1251("КОТ");
    {
        const Dictionary d = Dictionary::over(bytes, GrammarFile::Check::whole);
        EXPECT_FALSE(GrammarFilter(d, true, {}).accepts(kot)) << "the set was not asked";
        EXPECT_TRUE(GrammarFilter(d, false, {parse_grammemes(d, "NOUN,nomn")}).accepts(kot))
            << "a tag filter without the game rule asks the lookup alone";
    }
    // ... and says it holds none of the words of кот's game tag.
    uint32_t kot_tag = UINT32_MAX;
    for (const Parse& p : real_dictionary().parses(kot))
        if (game_tag(real_dictionary(), p.tag)) kot_tag = p.tag;
    ASSERT_NE(kot_tag, UINT32_MAX);
    bytes[u32(100) + kot_tag / 8] =
        static_cast<char>(bytes[u32(100) + kot_tag / 8] & ~(1 << (kot_tag % 8)));
    test::reseal(bytes);
    const Dictionary d = Dictionary::over(bytes, GrammarFile::Check::whole);
    EXPECT_FALSE(d.game_filter_holds_tag(kot_tag));
    EXPECT_TRUE(GrammarFilter(d, true, {}).accepts(kot));
    EXPECT_FALSE(GrammarFilter(d, true, {}).accepts(utf8_to_cp1251("КОТА")));
}

TEST_F(GameWordsTest, FilterGivesTheRulesAnswerForTheBenchmarkList) {
    const std::string list = LITOMER_BENCH_WORDS;
    if (!std::filesystem::exists(list)) GTEST_SKIP() << "no " << list << " (bench/make_data.sh)";
    const GrammarFilter game(real_dictionary(), true, {});
    std::istringstream in(test::read_bytes(list));
    size_t words = 0, kept = 0, mismatches = 0;
    for (std::string line; std::getline(in, line); ++words) {
        const std::string w = AnsiUpperCase(line);
        const bool expected = rule_by_lookup(w);
        kept += expected;
        if (game.accepts(w) != expected && ++mismatches <= 10)
            ADD_FAILURE() << cp1251_to_utf8(w) << ": the rule says " << expected;
    }
    EXPECT_EQ(mismatches, 0u) << "of " << words;
    EXPECT_GT(kept, 0u);
}

}  // namespace
}  // namespace litomer::grammar
