#include "text/Text.h"

#include "tests/support/Cp1251Printer.h"
// (the printer comes before the rest of GoogleTest)
#include <gtest/gtest.h>

using namespace litomer;
using namespace litomer::literals;

TEST(TextTest, CaseMappingCoversEveryLetterPairOfTheCodePage) {
    // Each pair: capital, small (UTF-8 source text).
    const char* pairs[][2] = {{"A", "a"}, {"Z", "z"}, {"А", "а"}, {"Я", "я"}, {"Ё", "ё"},
                              {"Ж", "ж"}, {"Ђ", "ђ"}, {"Ѓ", "ѓ"}, {"Љ", "љ"}, {"Њ", "њ"},
                              {"Ќ", "ќ"}, {"Ћ", "ћ"}, {"Џ", "џ"}, {"Ў", "ў"}, {"Ј", "ј"},
                              {"Ґ", "ґ"}, {"Є", "є"}, {"Ї", "ї"}, {"І", "і"}, {"Ѕ", "ѕ"}};
    for (auto& p : pairs) {
        std::string up = utf8_to_cp1251(p[0]), low = utf8_to_cp1251(p[1]);
        ASSERT_EQ(up.size(), 1u) << p[0];
        EXPECT_EQ(AnsiUpperCase(low), up) << p[1];
        EXPECT_EQ(AnsiLowerCase(up), low) << p[0];
    }
    // Characters without case stay as they are.
    EXPECT_EQ(AnsiUpperCase("1-№ ?"_w), "1-№ ?"_w);
    EXPECT_EQ(AnsiUpperCase("пРиМер"_w), "ПРИМЕР"_w);
    EXPECT_EQ(AnsiLowerCase("ПРОГРАММИСТ"_w), "программист"_w);
}

TEST(TextTest, TrimRemovesControlBytesAndBlanksAtBothEndsOnly) {
    EXPECT_EQ(Trim(std::string("\x01\t ") + "лето"_w + std::string(" \r\n\0", 4)), "лето"_w);
    EXPECT_EQ(Trim("  а б  "_w), "а б"_w);
    EXPECT_EQ(Trim("   "), "");
    EXPECT_EQ(Trim(""), "");
}

TEST(TextTest, StrToIntIsStrict) {
    struct Case {
        const char* text;
        bool ok;
        int value;
    } cases[] = {{"12", true, 12},         {"0", true, 0},
                 {"-3", true, -3},         {"+7", true, 7},
                 {" 5", true, 5},          {"$1F", true, 31},
                 {"0x10", true, 16},       {"2147483647", true, 2147483647},
                 {"2147483648", false, 0}, {"", false, 0},
                 {"5 ", false, 0},         {"1a", false, 0},
                 {"-", false, 0},          {"abc", false, 0}};
    for (const auto& c : cases) {
        int v = -99;
        EXPECT_EQ(TryStrToInt(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
            EXPECT_EQ(StrToInt(c.text), c.value);
        } else {
            EXPECT_EQ(v, -99) << "value untouched on failure: " << c.text;
        }
    }
    try {
        StrToInt("x1");
        FAIL() << "no error raised";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.message(), "'x1' is not a valid integer value");
    }
}

TEST(TextTest, ChangeFileExtReplacesOnlyTheFileNamesExtension) {
    EXPECT_EQ(ChangeFileExt("/opt/tools/words", ".INI"), "/opt/tools/words.INI");
    EXPECT_EQ(ChangeFileExt("/opt/tools/words.exe", ".INI"), "/opt/tools/words.INI");
    EXPECT_EQ(ChangeFileExt("/opt/v1.2/litomer", ".INI"), "/opt/v1.2/litomer.INI");
    EXPECT_EQ(IntToStr(-42), "-42");
}

TEST(TextTest, UnicodeConversionRoundTripsEveryByteAndMarksTheRest) {
    std::string all;
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(utf8_to_cp1251(cp1251_to_utf8(all)), all);
    EXPECT_EQ(cp1251_to_utf8("лёд"_w), "лёд");
    // Characters the code page lacks, and broken UTF-8, become '?'.
    EXPECT_EQ(utf8_to_cp1251("日本"), "??");
    EXPECT_EQ(utf8_to_cp1251("a\xC3"), "a?");
}

// Catches a character Windows-1251 lacks turned into a plain "?" where the
// caller must learn that the text could not be converted whole.
TEST(TextTest, ConversionWithAMarkCountsWhatCouldNotBeConverted) {
    struct Case {
        const char* utf8;
        std::string cp1251;
        size_t failed;
    } cases[] = {
        {"лёд?", "лёд?"_w, 0},
        {"café", "caf\x98", 1},
        {"😀", "\x98", 1},
        {"日本", "\x98\x98", 2},
        {"a\xC3", "a\x98", 1},  // cut short
        {"\xFF"
         "a",
         "\x98"
         "a",
         1},
        {"№€", "\xB9\x88", 0},  // from the upper half of the code page
    };
    for (const auto& c : cases) {
        std::string out = "x";
        EXPECT_EQ(utf8_to_cp1251(c.utf8, out, kNoCp1251Char), c.failed) << c.utf8;
        EXPECT_EQ(out, "x" + c.cp1251) << c.utf8 << " appended";
        EXPECT_EQ(holds_no_cp1251_char(c.cp1251), c.failed != 0) << c.utf8;
    }
}
