#include "text/Text.h"

#include "tests/support/Cp1251Printer.h"
// (the printer comes before the rest of GoogleTest)
#include <gtest/gtest.h>

#include "text/Utf8Decode.h"

using namespace litomer;
using namespace litomer::literals;

// Catches a letter pair of the code page that does not map in both directions,
// or a non-letter that changes.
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

// Catches a trim that keeps control bytes at the ends or eats inner blanks.
TEST(TextTest, TrimRemovesControlBytesAndBlanksAtBothEndsOnly) {
    EXPECT_EQ(Trim(std::string("\x01\t ") + "лето"_w + std::string(" \r\n\0", 4)), "лето"_w);
    EXPECT_EQ(Trim("  а б  "_w), "а б"_w);
    EXPECT_EQ(Trim("   "), "");
    EXPECT_EQ(Trim(""), "");
}

// Catches a number read from text with junk after it or out of range, a hex
// form not read, a failed read that changes the value, or a wrong message.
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

// Catches an extension replaced in a folder name with a dot.
TEST(TextTest, ChangeFileExtReplacesOnlyTheFileNamesExtension) {
    EXPECT_EQ(ChangeFileExt("/opt/tools/words", ".INI"), "/opt/tools/words.INI");
    EXPECT_EQ(ChangeFileExt("/opt/tools/words.exe", ".INI"), "/opt/tools/words.INI");
    EXPECT_EQ(ChangeFileExt("/opt/v1.2/litomer", ".INI"), "/opt/v1.2/litomer.INI");
    EXPECT_EQ(IntToStr(-42), "-42");
}

// Catches a byte of the code page that does not survive a round trip, and an
// unknown character that is not marked.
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
        // Malformed UTF-8, each stretch marked once; never read as a character.
        {"к\xC0\xAFт", "к"_w + "\x98\x98" + "т"_w, 2},    // an overlong "/"
        {"\xC1\xBF", "\x98\x98", 2},          // an overlong DEL
        {"\xC0\xA0", "\x98\x98", 2},          // an overlong blank
        {"\xE0\x80\xAF", "\x98\x98\x98", 3},  // three bytes, overlong
        {"\xF0\x80\x80\xAF", "\x98\x98\x98\x98", 4},
        {"\xED\xA0\x80", "\x98\x98\x98", 3},          // a surrogate
        {"\xF4\x90\x80\x80", "\x98\x98\x98\x98", 4},  // above U+10FFFF
        {"\xF5\x80", "\x98\x98", 2},
        {"\x80", "\x98", 1},  // a continuation byte alone
        {"\xE2\x82"
         "a",
         "\x98"
         "a",
         1},                          // cut short, then a letter
        {"\xF0\x9F\x98", "\x98", 1},  // an emoji cut short
        {"\xEF\xBF\xBF", "\x98", 1},  // U+FFFF: well formed, not in the code page
    };
    for (const auto& c : cases) {
        std::string out = "x";
        EXPECT_EQ(utf8_to_cp1251(c.utf8, out, kNoCp1251Char), c.failed) << c.utf8;
        EXPECT_EQ(out, "x" + c.cp1251) << c.utf8 << " appended";
        EXPECT_EQ(holds_no_cp1251_char(c.cp1251), c.failed != 0) << c.utf8;
    }
}

// Catches a decoder that takes malformed UTF-8 for a character, or refuses a
// well-formed one at the edges of the ranges.
TEST(TextTest, TheDecoderIsStrict) {
    struct Case {
        std::string_view bytes;
        bool valid;
    } cases[] = {
        {"\x7F", true},
        {"\xC2\x80", true},
        {"\xDF\xBF", true},
        {"\xE0\xA0\x80", true},
        {"\xED\x9F\xBF", true},
        {"\xEE\x80\x80", true},
        {"\xEF\xBF\xBF", true},
        {"\xF0\x90\x80\x80", true},
        {"\xF4\x8F\xBF\xBF", true},
        {"\xC0\x80", false},
        {"\xC1\xBF", false},
        {"\xE0\x9F\xBF", false},
        {"\xED\xA0\x80", false},
        {"\xED\xBF\xBF", false},
        {"\xF0\x8F\xBF\xBF", false},
        {"\xF4\x90\x80\x80", false},
        {"\xF8\x88\x80\x80\x80", false},
        {"\xFF", false},
        {"\xBF", false},
        {"\xC2", false},
        {"\xE0\xA0", false},
        {"\xC2\x41", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf8::is_valid(c.bytes), c.valid) << testing::PrintToString(std::string(c.bytes));
    }
    static_assert(utf8::is_valid("кот") && !utf8::is_valid("\xC0\xAF"), "usable while compiling");
}

// Catches a literal that is converted while the program runs, or that gives
// other bytes than the run-time conversion (a letter mapped wrongly).
TEST(TextTest, TheLiteralIsWindows1251TextMadeWhileCompiling) {
    static_assert("Ая"_w.view() == "\xC0\xFF");
    static_assert("Ёё№ «—»"_w.view() == "\xA8\xB8\xB9 \xAB\x97\xBB");
    constexpr std::string_view letters =
        "абвгдеёжзийклмнопрстуфхцчшщъыьэюяАБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"_w;
    static_assert(letters.size() == 66);
    EXPECT_EQ(letters,
              utf8_to_cp1251("абвгдеёжзийклмнопрстуфхцчшщъыьэюяАБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"));
    // Joined with strings it gives a string.
    const std::string joined = "Из: "_w + std::string("7") + " Залил: "_w;
    EXPECT_EQ(joined, utf8_to_cp1251("Из: 7 Залил: "));
    EXPECT_TRUE(joined.starts_with("Из"_w));
}
