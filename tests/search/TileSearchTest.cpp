#include "tests/support/Cp1251Printer.h"  // first: before GoogleTest

#include "search/TileSearch.h"

#include "search/TileRack.h"
#include "tests/search/SearchTestSupport.h"

using namespace litomer;
using namespace litomer::test;
using namespace litomer::literals;

namespace {

// A rack from UTF-8 letters where "?" is a blank.
TileRack rack(const char* utf8, bool yo = false) {
    std::string letters;
    int blanks = 0;
    for (char c : utf8_to_cp1251(utf8)) {
        if (c == '?') {
            ++blanks;
        } else {
            letters += c;
        }
    }
    return TileRack(letters, blanks, yo);
}

// Catches a rack that lets a tile serve twice, a blank stand for a non-letter,
// or ё and е mix without being asked to.
TEST(TileRackTest, WhichKeysFit) {
    struct Case {
        const char* rack;
        const char* key;
        bool yo;
        bool fits;
    } cases[] = {
        // clang-format off
        {"кот",   "КОТ",   false, true},
        {"кот",   "ток",   false, true},   // any case, any order
        {"кот",   "КОТТ",  false, false},  // each tile once
        {"кот?",  "КОТТ",  false, true},   // a blank for a letter already given
        {"кот?",  "КРОТ",  false, true},
        {"кот?",  "КРОТЫ", false, false},  // one blank, two letters missing
        {"кот??", "КРОТЫ", false, true},
        {"ко?",   "К-О",   false, false},  // a blank takes letters only
        {"ко-",   "К-О",   false, true},
        {"елка",  "ЁЛКА",  false, false},  // ё is a letter of its own
        {"елка",  "ЁЛКА",  true,  true},
        {"ёлка",  "ЕЛКА",  true,  true},   // both ways
        {"ёлка",  "ЕЛКА",  false, false},
        {"?",     "Ё",     false, true},
        {"",      "",      false, true},
        {"кот",   "КО",    false, true},   // not every tile need be used
        // clang-format on
    };
    for (const Case& c : cases) {
        const TileRack r = rack(c.rack, c.yo);
        const std::string key = utf8_to_cp1251(c.key);
        EXPECT_EQ(r.fits(key), c.fits) << c.rack << " / " << c.key << (c.yo ? " yo" : "");
        // The quick test never turns away a key that fits.
        if (c.fits) {
            EXPECT_TRUE(r.may_fit(letter_mask(key))) << c.rack << " / " << c.key;
        }
    }
}

// Catches a tile count that wraps: 32,768 tiles of one letter counted as
// none (a 16-bit count), so "from" with them found nothing.
// Catches a negative count of blank tiles taken (the check held only in
// debug builds).
TEST(TileRackTest, ANegativeNumberOfBlanksIsRefused) {
    EXPECT_THROW(TileRack("кот"_w, -1, false), std::logic_error);
    EXPECT_EQ(TileRack("кот"_w, 0, false).blanks(), 0);
}

TEST(TileRackTest, ManyTilesOfALetterStillFit) {
    for (size_t many : {size_t{32767}, size_t{32768}, size_t{65536}, size_t{70000}}) {
        const TileRack r(std::string(many, "в"_w.view()[0]) + "арю"_w, 0, false);
        EXPECT_TRUE(r.fits("АВРЮ"_w)) << many;
        EXPECT_TRUE(r.fits(std::string(WordBase::kMaxWordLength, "В"_w.view()[0]))) << many;
        EXPECT_FALSE(r.fits("АВРЮЮ"_w)) << many;
    }
}

// Lengths 2 to 6, with ё words and a hyphenated one.
SmallBase make_base() {
    return SmallBase({{"3_0", {"КОТ|ТОК", "КИТ"}},
                      {"4_0", {"КРОТ", "СКОТ", "ТОТК", "ЁЛКА", "ЕЛКА"}},
                      {"5_0", {"КРОТЫ", "ОТТОК"}},
                      {"2_0", {"ОК"}},
                      {"6_0", {"КОТ-ТО"}}},
                     6);
}

// Catches a wrong order (longest first, key-list order within a length), a
// length left out, or --min not honoured.
TEST(TileSearchTest, FromLettersLongestFirst) {
    SmallBase b = make_base();
    struct Case {
        const char* rack;
        int min;
        Words words;
    } cases[] = {
        {"кот", 1, {"кот", "ток", "ок"}},
        {"крот", 1, {"крот", "кот", "ток", "ок"}},
        {"крот", 4, {"крот"}},
        {"кот?", 1, {"крот", "скот", "тотк", "кот", "ток", "кит", "ок"}},
        {"тток", 1, {"тотк", "кот", "ток", "ок"}},
        {"оттк?", 5, {"отток"}},
        {"кот-то", 1, {"кот-то", "отток", "тотк", "кот", "ток", "ок"}},
        {"жжж", 1, {}},
        {"??", 1, {"ок"}},
    };
    for (const Case& c : cases) {
        RecordingContext ctx;
        WordList results;
        EXPECT_TRUE(search_from_letters(b.base, rack(c.rack), c.min, ctx, results));
        EXPECT_EQ(to_utf8(results), c.words) << c.rack << " --min " << c.min;
    }
}

// Catches an anagram with blanks that returns shorter words or misses one that
// needs a blank for a letter already given.
TEST(TileSearchTest, AnagramWithBlanksTakesEveryTile) {
    SmallBase b = make_base();
    struct Case {
        const char* rack;
        bool yo;
        Words words;
    } cases[] = {
        {"кот?", false, {"крот", "скот", "тотк"}},
        {"кот", false, {"кот", "ток"}},
        {"?о?", false, {"кот", "ток"}},
        {"???", false, {"кот", "ток", "кит"}},
        {"елка", false, {"елка"}},
        {"елка", true, {"ёлка", "елка"}},
        {"ёлка", true, {"ёлка", "елка"}},
        {"ёлка", false, {"ёлка"}},
    };
    for (const Case& c : cases) {
        RecordingContext ctx;
        WordList results;
        EXPECT_TRUE(search_anagram_tiles(b.base, rack(c.rack, c.yo), ctx, results));
        EXPECT_EQ(to_utf8(results), c.words) << c.rack;
    }
}

// Catches a search that goes on after a stop.
TEST(TileSearchTest, StopAtAPump) {
    SmallBase b = make_base();
    RecordingContext ctx;
    ctx.stop_at = 3;  // the 6-letter section, its key, then the 5-letter section
    WordList results;
    EXPECT_FALSE(search_from_letters(b.base, rack("кот-то"), 1, ctx, results));
    EXPECT_EQ(to_utf8(results), (Words{"кот-то"}));
    EXPECT_EQ(ctx.pumps, 3);
}

}  // namespace
