/*
 * Pins the letter order of keys in CP1251: Cyrillic comes before ASCII, as bytes compared signed
 * would, and Ё before Д; blanks at the ends go, inner ones stay.
 */
#include "base/LetterKey.h"

#include "tests/support/Cp1251Printer.h"
// (the printer comes before the rest of GoogleTest)
#include <gtest/gtest.h>

#include "text/Text.h"

using namespace litomer;
using namespace litomer::literals;

TEST(LetterKeyTest, KeysOfTheReferenceWords) {
    const char* cases[][2] = {
        {"риепрм", "ЕИМПРР"}, {"пример", "ЕИМПРР"}, {"ПРОГРАММИСТ", "АГИММОПРРСТ"},
        {"лёд", "ЁДЛ"},       {"кто-то", "КООТТ-"}, {"Ф1", "Ф1"},
        {"Wi-Fi", "-FIIW"},   {"  лето ", "ЕЛОТ"},  {"а б", "АБ "},
    };
    for (auto& c : cases) EXPECT_EQ(letter_key(utf8_to_cp1251(c[0])), utf8_to_cp1251(c[1])) << c[0];
}

TEST(LetterKeyTest, SortLettersNeitherTrimsNorChangesCase) {
    EXPECT_EQ(sort_letters(" ба"_w), "аб "_w);
    // ё and е stay different letters, so these words are no anagrams.
    EXPECT_NE(letter_key("ёлка"_w), letter_key("елка"_w));
}
