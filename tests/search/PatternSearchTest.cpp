#include "tests/support/Cp1251Printer.h"  // first: before GoogleTest

#include "search/PatternSearch.h"

#include <algorithm>

#include "search/IncompleteWordSearch.h"
#include "tests/search/SearchTestSupport.h"

using namespace litomer;
using namespace litomer::test;
using namespace litomer::literals;

namespace {

SmallBase make_base() {
    return SmallBase({{"4_0", {"ЛЕТО|ТЕЛО", "ЁЛКА", "ЕЛКА"}},
                      {"5_0", {"КОСТЬ", "ГОСТЬ"}},
                      {"6_0", {"ПРИМЕР|ПЕРМИР", "ТРОВИЛ"}},
                      {"4_1", {"ОСТЬ"}},
                      {"6_1", {"КАРМАН", "ФЕРМЕР"}}},
                     6);
}

Words run(SmallBase& b, const char* pattern, const char* excluded = "", bool yo = false) {
    const WordPattern p(utf8_to_cp1251(pattern), '+', yo);
    PatternQuery q;
    q.excluded = utf8_to_cp1251(excluded);
    q.yo_as_e = yo;
    q.longest = 6;
    RecordingContext ctx;
    WordList results;
    EXPECT_TRUE(search_pattern(b.base, p, q, ctx, results));
    EXPECT_EQ(ctx.found_words, to_utf8(results));
    return to_utf8(results);
}

// Catches lengths left out for a run, the key filter dropping a fitting word
// (known letters, ё for е), or excluded letters not honoured.
TEST(PatternSearchTest, WordsByLengthInKeyListOrder) {
    SmallBase b = make_base();
    EXPECT_EQ(run(b, "*ость"), (Words{"ость", "кость", "гость"}));
    EXPECT_EQ(run(b, "*ость", "г"), (Words{"ость", "кость"}));
    EXPECT_EQ(run(b, "*е*"), (Words{"лето", "тело", "елка", "пример", "пермир", "фермер"}));
    EXPECT_EQ(run(b, "*е*", "", true),
              (Words{"лето", "тело", "ёлка", "елка", "пример", "пермир", "фермер"}));
    EXPECT_EQ(run(b, "ёлка", "", true), (Words{"ёлка", "елка"}));
    EXPECT_EQ(run(b, "+лка", "ё", true), (Words{}));  // excluding ё excludes е
    EXPECT_EQ(run(b, "[кг]ость"), (Words{"кость", "гость"}));
    EXPECT_EQ(run(b, "#@##@#"), (Words{"пермир", "карман", "фермер"}));
}

// Catches a difference from the window's pattern search for the patterns both
// take: the same words in the same order.
TEST(PatternSearchTest, SameAsTheWindowForPlainPatterns) {
    SmallBase b = make_base();
    for (const char* pattern : {"+е+м+р", "++++++", "+е++", "++ст+", "л+т+"}) {
        for (const char* excluded : {"", "ф", "к"}) {
            IncompleteWordQuery window;
            window.pattern = utf8_to_cp1251(pattern);
            window.excluded = AnsiUpperCase(utf8_to_cp1251(excluded));
            window.use_excluded = true;
            RecordingContext ctx;
            WordList expected;
            ASSERT_TRUE(search_incomplete_word(b.base, window, ctx, expected));
            EXPECT_EQ(run(b, pattern, excluded), to_utf8(expected)) << pattern << " " << excluded;
        }
    }
}

}  // namespace

namespace {

// Keys that cannot hold the pattern's letters are passed over in bulk: each
// still costs exactly one pump, a stop at any pump ends the search right
// there (no pump after it) with the words of the keys before it only.
// Catches a bulk step that pumps too often or too seldom, or that tests a
// key after the stop.
TEST(PatternSearchTest, KeysPassedOverStillPumpOnceEachAndStopExactly) {
    SmallBase b = make_base();
    const WordPattern p(utf8_to_cp1251("*ость"), '+', false);
    PatternQuery q;
    q.longest = 6;
    RecordingContext whole;
    WordList all;
    ASSERT_TRUE(search_pattern(b.base, p, q, whole, all));
    // Lengths 4..6: 2 + 1 + 2 sections, 4 + 2 + 4 keys, one pump each.
    EXPECT_EQ(whole.pumps, 15);
    for (int stop = 1; stop <= whole.pumps; ++stop) {
        RecordingContext ctx;
        ctx.stop_at = stop;
        WordList results;
        EXPECT_FALSE(search_pattern(b.base, p, q, ctx, results)) << stop;
        EXPECT_EQ(ctx.pumps, stop) << "no pump after the stop";
        ASSERT_LE(results.size(), all.size()) << stop;
        EXPECT_TRUE(std::equal(results.begin(), results.end(), all.begin())) << stop;
    }
    // Stopped at the pump of the 4-letter key ОСТЬ (after the sections 4_0
    // and 4_1 and the keys ЛЕТО, ЁЛКА, ЕЛКА): it is not tested; stopped at
    // the next pump (the section 5_0), the 4-letter words are in.
    for (const auto& [stop, words] : {std::pair{6, Words{}}, std::pair{7, Words{"ость"}}}) {
        RecordingContext ctx;
        ctx.stop_at = stop;
        WordList results;
        search_pattern(b.base, p, q, ctx, results);
        EXPECT_EQ(to_utf8(results), words) << stop;
    }
}

}  // namespace
