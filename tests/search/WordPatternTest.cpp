#include "tests/support/Cp1251Printer.h"  // first: before GoogleTest

#include "search/WordPattern.h"

#include <random>
#include <string>
#include <vector>

#include "text/Text.h"

using namespace litomer;
using namespace litomer::literals;

namespace {

bool fits(const char* pattern, const char* word, bool yo = false, char unknown = '+') {
    return WordPattern(utf8_to_cp1251(pattern), unknown, yo).matches(utf8_to_cp1251(word));
}

// Catches a wrong sign: runs at either end or in the middle, classes, vowels
// and consonants, ё read as е only when asked.
TEST(WordPatternTest, WhichWordsFit) {
    struct Case {
        const char* pattern;
        const char* word;
        bool yo;
        bool fits;
    } cases[] = {
        {"к+т", "кот", false, true},
        {"К+Т", "кот", false, true},  // letters in either case
        {"к+т", "кит", false, true},
        {"к+т", "крот", false, false},
        {"*ость", "кость", false, true},
        {"*ость", "ость", false, true},  // a run may be empty
        {"*ость", "костью", false, false},
        {"ко*", "кот", false, true},
        {"*о*", "кот", false, true},  // runs at both ends
        {"*о*", "о", false, true},
        {"*о*", "кит", false, false},
        {"к*т", "кт", false, true},
        {"к*т*т", "котлета", false, false},
        {"к*т*т", "кот-то-т", false, true},
        {"[кг]от", "кот", false, true},
        {"[кг]от", "гот", false, true},
        {"[кг]от", "рот", false, false},
        {"[^кг]от", "рот", false, true},
        {"[^кг]от", "кот", false, false},
        {"[^КГ]от", "кот", false, false},  // class letters in either case
        {"@", "а", false, true},
        {"@", "ё", false, true},
        {"@", "к", false, false},
        {"#", "к", false, true},
        {"#", "а", false, false},
        {"#", "ь", false, false},  // the signs are neither
        {"@", "ъ", false, false},
        {"#о#", "кот", false, true},
        {"ел+а", "ёлка", false, false},
        {"ел+а", "ёлка", true, true},
        {"ёл+а", "елка", true, true},
        {"[ё]лка", "елка", true, true},
        {"[^е]лка", "ёлка", true, false},
        {"[^е]лка", "ёлка", false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fits(c.pattern, c.word, c.yo), c.fits)
            << c.pattern << " / " << c.word << (c.yo ? " yo" : "");
    }
}

// Whether word fits pattern, worked out sign by sign over every split of the
// word: letters ("а", "б", either case), "+" one character, "*" any run.
bool fits_by_model(std::string_view pattern, std::string_view word) {
    // can[j]: the signs so far take exactly the first j characters.
    std::vector<char> can(word.size() + 1, 0);
    can[0] = 1;
    for (const char sign : pattern) {
        std::vector<char> next(word.size() + 1, 0);
        for (size_t j = 0; j <= word.size(); ++j) {
            if (sign == '*')
                next[j] = can[j] || (j > 0 && next[j - 1]);
            else if (j > 0)
                next[j] =
                    can[j - 1] && (sign == '+' || ansi_lower(sign) == ansi_lower(word[j - 1]));
        }
        can.swap(next);
    }
    return can[word.size()] != 0;
}

// Catches a match that goes wrong where runs meet the signs at the ends of
// a pattern, or ends that overlap in a short word: random patterns of two
// letters, unknowns and runs against every short word of three letters,
// compared with the model.
TEST(WordPatternTest, RandomPatternsFitTheWordsTheModelSays) {
    const std::string signs = "аБ+*"_w, letters = "абв"_w;
    std::mt19937 random(7);
    std::vector<std::string> words{""};
    for (size_t from = 0, length = 0; length < 7; ++length) {
        const size_t to = words.size();
        for (size_t i = from; i < to; ++i)
            for (char c : letters) words.push_back(words[i] + c);
        from = to;
    }
    int patterns = 0;
    while (patterns < 400) {
        std::string pattern;
        const size_t length = 1 + random() % 7;
        for (size_t i = 0; i < length; ++i) pattern += signs[random() % signs.size()];
        if (pattern.find_first_not_of('*') == std::string::npos) continue;  // cannot be read
        ++patterns;
        const WordPattern p(pattern, '+', false);
        for (const std::string& w : words)
            ASSERT_EQ(p.matches(w), fits_by_model(pattern, w)) << pattern << " / " << w;
    }
}

// Catches the unknown-letter character losing to a sign of its own meaning.
TEST(WordPatternTest, TheChosenUnknownIsOneCharacter) {
    EXPECT_TRUE(fits("к*т", "кот", false, '*'));
    EXPECT_FALSE(fits("к*т", "крот", false, '*'));
    EXPECT_TRUE(fits("к.т", "кот", false, '.'));
}

// Catches a pattern that reads as something when it cannot match or has no
// closing bracket, and a pattern of runs only taken as "every word".
TEST(WordPatternTest, PatternsThatCannotBeRead) {
    for (const char* bad : {"", "*", "**", "к[]т", "к[^]т", "к[от"}) {
        EXPECT_THROW(WordPattern(utf8_to_cp1251(bad), '+', false), PatternError) << bad;
    }
}

// Catches wrong measures, which decide the lengths searched and the key filter.
TEST(WordPatternTest, LengthsKnownLettersAndPlainness) {
    const WordPattern p(utf8_to_cp1251("п+[аб]*@ме"), '+', false);
    EXPECT_EQ(p.min_length(), 6);
    EXPECT_TRUE(p.has_run());
    EXPECT_EQ(cp1251_to_utf8(p.known_letters()), "ПМЕ");
    EXPECT_FALSE(p.plain());
    EXPECT_TRUE(WordPattern(utf8_to_cp1251("п++ме"), '+', false).plain());
}

}  // namespace
