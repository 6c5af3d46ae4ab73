#include "tests/support/Cp1251Printer.h"  // first: before GoogleTest

#include "search/IncompleteWordSearch.h"

#include "tests/search/SearchTestSupport.h"

using namespace litomer;
using namespace litomer::test;
using namespace litomer::literals;

namespace {

// Catches a pattern match that ignores length, case rules of known and unknown
// letters, or takes a blank for an unknown letter.
TEST(IncompleteWordSearchTest, FitsPattern) {
    struct Case {
        const char* word;
        const char* pattern;
        const char* unknown;
        bool fits;
    } cases[] = {
        {"программист", "++о+р+м+и+т", "+", true},  // the field's design text
        {"программист", "++О+Р+М+И+Т", "+", true},  // known letters in either case
        {"программист", "++о+р+м+и+", "+", false},  // length differs
        {"пример", "+е+м+р", "+", false},
        {"пермир", "+е+м+р", "+", true},
        {"пример", "++++++", "+", true},
        {"пример", "ххххххх", "х", false},
        {"пример", "пХХХХр", "Х", true},   // a letter as the unknown character
        {"пример", "пххххр", "Х", false},  // counts only in its exact case
        {"пример", "+ример", "+", true},
        {"пример", " ример", "+", false},  // a blank is a known letter
        {"", "", "+", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fits_pattern(utf8_to_cp1251(c.word), utf8_to_cp1251(c.pattern),
                               utf8_to_cp1251(c.unknown)[0]),
                  c.fits)
            << c.word << " / " << c.pattern;
    }
}

// Six-letter words over two sections; ПРИМЕР|ПЕРМИР share a key.
SmallBase make_base() {
    return SmallBase({{"6_0", {"ПРИМЕР|ПЕРМИР", "ТРОВИЛ"}},
                      {"4_0", {"ЛЕТО|ТЕЛО"}},
                      {"6_1", {"КАРМАН", "ФЕРМЕР"}}},
                     6);
}

IncompleteWordQuery query(const char* pattern, const char* excluded = "", bool use = true) {
    IncompleteWordQuery q;
    q.pattern = utf8_to_cp1251(pattern);
    q.unknown = '+';
    q.excluded = AnsiUpperCase(utf8_to_cp1251(excluded));
    q.use_excluded = use;
    return q;
}

// Catches progress texts of the three phases with the wrong counts, or texts
// shown for keys that do not pass.
TEST(IncompleteWordSearchTest, PhasesAndTheirProgress) {
    SmallBase b = make_base();
    RecordingContext ctx;
    WordList fitted;
    EXPECT_TRUE(search_incomplete_word(b.base, query("+е+м+р"), ctx, fitted));
    // Candidates пример, пермир, фермер (keys with Е, М, Р); two fit.
    EXPECT_EQ(to_utf8(fitted), (Words{"пермир", "фермер"}));
    EXPECT_EQ(ctx.found_words, (Words{"пермир", "фермер"}));
    // Phase 2 shows a text only for the keys that pass (0 and 3 of 4).
    EXPECT_EQ(ctx.texts, (Words{"(1/3)0%", "(1/3)50%", "(2/3)0%", "(2/3)75%", "(3/3)0%", "(3/3)33%",
                                "(3/3)66%"}));
    EXPECT_EQ(ctx.pumps, 2 + 2 + 3);
}

// Catches results out of the key list's order, or excluded letters that are
// ignored or that exclude a known letter.
TEST(IncompleteWordSearchTest, ResultsInKeyListOrder) {
    struct Case {
        IncompleteWordQuery q;
        Words fitted;
    } cases[] = {
        {query("++++++"), {"пример", "пермир", "тровил", "карман", "фермер"}},
        {query("++++++", "ф"), {"пример", "пермир", "тровил", "карман"}},
        {query("++++++", "фт", false), {"пример", "пермир", "тровил", "карман", "фермер"}},
        {query("++++++", "", true), {"пример", "пермир", "тровил", "карман", "фермер"}},
        {query("+Е+М+Р"), {"пермир", "фермер"}},
        {query("+е+м+р", "ф"), {"пермир"}},
        {query("+е+м+р", "м"), {}},  // excluded and known at once
        {query("+е+м+р "), {}},      // a blank at the end is a known letter
        {query("++++"), {"лето", "тело"}},
        {query("+++++"), {}},  // no section of that length
    };
    for (const Case& c : cases) {
        SmallBase b = make_base();
        RecordingContext ctx;
        WordList fitted;
        EXPECT_TRUE(search_incomplete_word(b.base, c.q, ctx, fitted)) << c.q.pattern;
        EXPECT_EQ(to_utf8(fitted), c.fitted) << cp1251_to_utf8(c.q.pattern);
        expect_no_repeats(ctx.texts);
    }
}

// Catches a stop that keeps a candidate not yet tested, or loses one that fitted.
TEST(IncompleteWordSearchTest, StopLeavesOnlyTheWordsThatFitted) {
    // Pumps: 1-2 sections, 3-4 passing keys, 5-7 candidates (пример, пермир, фермер).
    struct Case {
        int stop_at;
        Words fitted;
        std::string last_text;
    } cases[] = {
        {1, {}, ""},
        {4, {}, "(2/3)0%"},
        {6, {}, "(3/3)0%"},  // пермир not yet tested
        {7, {"пермир"}, "(3/3)33%"},
    };
    for (const Case& c : cases) {
        SmallBase b = make_base();
        RecordingContext ctx;
        ctx.stop_at = c.stop_at;
        WordList fitted;
        EXPECT_FALSE(search_incomplete_word(b.base, query("+е+м+р"), ctx, fitted)) << c.stop_at;
        EXPECT_EQ(to_utf8(fitted), c.fitted) << c.stop_at;
        EXPECT_EQ(ctx.found_words, c.fitted) << c.stop_at;
        EXPECT_EQ(ctx.texts.empty() ? "" : ctx.texts.back(), c.last_text) << c.stop_at;
        EXPECT_EQ(ctx.pumps, c.stop_at);
    }
}

// Catches a section name with no number that the search skips silently.
TEST(IncompleteWordSearchTest, ABadSectionNameRaises) {
    SmallBase b({{"6_0", {"ПРИМЕР"}}, {"six_0", {"ТРОВИЛ"}}}, 6);
    RecordingContext ctx;
    WordList fitted;
    EXPECT_THROW(search_incomplete_word(b.base, query("++++++"), ctx, fitted), EConvertError);
}

}  // namespace
