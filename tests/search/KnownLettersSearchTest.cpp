#include "tests/support/Cp1251Printer.h"  // first: before GoogleTest

#include "search/KnownLettersSearch.h"

#include <utility>

#include "search/ProgressText.h"
#include "tests/search/SearchTestSupport.h"

using namespace litomer;
using namespace litomer::test;
using namespace litomer::literals;
using namespace std::string_literals;

namespace {

// Lengths 3 to 6; length 6 spread over two bucket sections.
SmallBase make_base() {
    return SmallBase({{"3_0", {"КОТ"}},
                      {"4_0", {"ЛЕТО|ТЕЛО", "РЕКА", "ПЕРО"}},
                      {"6_0", {"ПРИМЕР", "ТРОВИЛ"}},
                      {"5_0", {"МЕТРО", "ВЕТЕР"}},
                      {"6_1", {"КАРЕТА|РАКЕТА"}}},
                     7);
}

TEST(KnownLettersSearchTest, WordsByLengthKeysLastToFirst) {
    SmallBase b = make_base();
    RecordingContext ctx;
    WordList results;
    EXPECT_TRUE(search_known_letters(b.base, "РЕ"_w, 2, 7, ctx, results));
    EXPECT_EQ(to_utf8(results),
              (Words{"перо", "река", "ветер", "метро", "карета", "ракета", "пример"}));
    // b = 7 - 2; lengths 2 and 7 have no keys and show nothing.
    EXPECT_EQ(ctx.texts, (Words{"(1/5)100%", "(2/5)34%", "(2/5)67%", "(2/5)100%", "(3/5)50%",
                                "(3/5)100%", "(4/5)34%", "(4/5)67%", "(4/5)100%"}));
    // One pump per bucket section and one per key.
    EXPECT_EQ(ctx.pumps, 5 + 9);
    EXPECT_EQ(fraction_progress(5, 5, 100), "(5/5)100%");
}

TEST(KnownLettersSearchTest, LettersOfAWholeWordFindItAndItsAnagrams) {
    SmallBase b = make_base();
    RecordingContext ctx;
    WordList results;
    EXPECT_TRUE(search_known_letters(b.base, "ОЛЕТ"_w, 4, 7, ctx, results));
    EXPECT_EQ(to_utf8(results), (Words{"лето", "тело"}));
}

TEST(KnownLettersSearchTest, NothingToSearch) {
    SmallBase b = make_base();
    struct Case {
        const char* letters;
        int longest;
    } cases[] = {
        {"ЕИМПРРАБВ", 7},  // longer than the longest word: no length at all
        {"Р Е", 7},        // an inner blank no word holds: a full run, nothing found
        {"ЯЯ", 7},
    };
    for (const Case& c : cases) {
        RecordingContext ctx;
        WordList results;
        std::string letters = utf8_to_cp1251(c.letters);
        EXPECT_TRUE(search_known_letters(b.base, letters, static_cast<int>(letters.size()),
                                         c.longest, ctx, results))
            << c.letters;
        EXPECT_TRUE(results.empty()) << c.letters;
    }
}

TEST(KnownLettersSearchTest, KeysAreUpperCasedForTheTest) {
    // A hand-edited entry with a lower-case key still counts.
    SmallBase b({{"4_0", {"ПЕРО"}}}, 4);
    write_bytes(b.path, "[4_0]\r\n"_w + "еопр=ПЕРО\r\n"_w);
    RecordingContext ctx;
    WordList results;
    EXPECT_TRUE(search_known_letters(b.base, "П"_w, 1, 4, ctx, results));
    EXPECT_EQ(to_utf8(results), (Words{"перо"}));
}

TEST(KnownLettersSearchTest, StopAtAPump) {
    // Pumps: 1 section 3_0, 2 its key, 3 section 4_0, 4-6 its keys, 7 section
    // 5_0, 8-9 its keys, 10-11 sections 6_0 and 6_1, 12-14 their keys.
    struct Case {
        int stop_at;
        Words results;
        std::string last_text;
    } cases[] = {
        {1, {}, ""},
        {6, {"перо", "река"}, "(2/5)67%"},  // stopped before ЕЛОТ is tested
        {11, {"перо", "река", "ветер", "метро"}, "(3/5)100%"},
        {14, {"перо", "река", "ветер", "метро", "карета", "ракета"}, "(4/5)67%"},
    };
    for (const Case& c : cases) {
        SmallBase b = make_base();
        RecordingContext ctx;
        ctx.stop_at = c.stop_at;
        WordList results;
        EXPECT_FALSE(search_known_letters(b.base, "РЕ"_w, 2, 7, ctx, results)) << c.stop_at;
        EXPECT_EQ(to_utf8(results), c.results) << c.stop_at;
        EXPECT_EQ(ctx.texts.empty() ? "" : ctx.texts.back(), c.last_text) << c.stop_at;
        EXPECT_EQ(ctx.pumps, c.stop_at) << "no pump after the stop";
    }
}

// Catches words given from keys that are gone: the file is read again at the
// pump of РЕКА (after ПЕРО gave its word), so the rest of length 4 gives
// nothing, and the longer lengths come from the new file.
TEST(KnownLettersSearchTest, ABaseReadAgainMidLengthGivesNothingFromItsGoneKeys) {
    SmallBase b = make_base();
    struct ReadingAgain : RecordingContext {
        SmallBase* base = nullptr;
        void pump() override {
            RecordingContext::pump();
            if (pumps != 5) return;
            std::string text = "[0_0]\r\nabout=x\r\n";
            for (auto [name, word] :
                 {std::pair{"3_0", "КОТ"}, {"4_0", "ВЕРА"}, {"5_0", "ТЕРЕМ"}, {"6_0", "ПРИМЕР"}})
                text += "["s + name + "]\r\n" + letter_key(utf8_to_cp1251(word)) + "=" +
                        utf8_to_cp1251(word) + "\r\n";
            write_bytes(base->path, text);
            base->base.refresh();
        }
    } ctx;
    ctx.base = &b;
    WordList results;
    EXPECT_TRUE(search_known_letters(b.base, "РЕ"_w, 2, 7, ctx, results));
    EXPECT_EQ(to_utf8(results), (Words{"перо", "терем", "пример"}));
    // Length 4 still pumps for its three keys; then 5 and 6 of the new file.
    EXPECT_EQ(ctx.pumps, 6 + 2 + 2);
}

TEST(KnownLettersSearchTest, ProgressShownOnlyWhenItChanges) {
    // 250 keys of length 3 over three sections: p repeats for neighbouring keys.
    std::vector<Section> sections(3);
    for (int i = 0; i < 250; ++i) {
        std::string w{static_cast<char>(0xC0 + i % 32), static_cast<char>('A' + i / 32), 'Z'};
        sections[i / 100].entries.push_back(cp1251_to_utf8(w));
    }
    for (int s = 0; s < 3; ++s) sections[s].name = "3_" + std::to_string(s);
    SmallBase b(sections, 3);
    RecordingContext ctx;
    WordList results;
    EXPECT_TRUE(search_known_letters(b.base, "Z", 1, 3, ctx, results));
    EXPECT_EQ(results.size(), 250u);
    EXPECT_EQ(ctx.pumps, 3 + 250);
    // Every percentage 1..100 once, in rising order.
    ASSERT_EQ(ctx.texts.size(), 100u);
    for (int p = 1; p <= 100; ++p) EXPECT_EQ(ctx.texts[p - 1], "(2/2)" + std::to_string(p) + "%");
}

TEST(KnownLettersSearchTest, ABadSectionNameRaises) {
    SmallBase b({{"4_0", {"ПЕРО"}}, {"x_0", {"ЛЕТО"}}}, 4);
    RecordingContext ctx;
    WordList results;
    EXPECT_THROW(search_known_letters(b.base, "П"_w, 1, 4, ctx, results), EConvertError);
}

}  // namespace
