#include "lexicon/Charset.h"

#include <gtest/gtest.h>

using namespace litomer::lexicon;

// Catches a wrong table row: "ёЁжЖщЩ№" written in each 8-bit code page must
// decode to the same code points as its UTF-8 form.
TEST(CharsetTest, EightBitCodePagesDecodeRussianLetters) {
    std::u32string want;
    ASSERT_TRUE(decode(Charset::kUtf8, "ёЁжЖщЩюЮ", want));
    const struct {
        Charset charset;
        const char* bytes;
    } cases[] = {
        {Charset::kKoi8R, "\xA3\xB3\xD6\xF6\xDD\xFD\xC0\xE0"},
        {Charset::kCp1251, "\xB8\xA8\xE6\xC6\xF9\xD9\xFE\xDE"},
        {Charset::kIso8859_5, "\xF1\xA1\xD6\xB6\xE9\xC9\xEE\xCE"},
    };
    for (const auto& c : cases) {
        std::u32string got;
        EXPECT_TRUE(decode(c.charset, c.bytes, got));
        EXPECT_EQ(got, want) << static_cast<int>(c.charset);
    }
    std::u32string latin1;
    EXPECT_TRUE(decode(Charset::kIso8859_1, "caf\xE9", latin1));
    EXPECT_EQ(latin1, U"café");
}

// Catches a SET name that is not recognised or one taken that is unknown.
TEST(CharsetTest, NamesOfSetLines) {
    EXPECT_EQ(charset_named("UTF-8"), Charset::kUtf8);
    EXPECT_EQ(charset_named("utf-8"), Charset::kUtf8);
    EXPECT_EQ(charset_named("KOI8-R"), Charset::kKoi8R);
    EXPECT_EQ(charset_named("microsoft-cp1251"), Charset::kCp1251);
    EXPECT_EQ(charset_named("cp1251"), Charset::kCp1251);
    EXPECT_EQ(charset_named("ISO8859-5"), Charset::kIso8859_5);
    EXPECT_EQ(charset_named("ISO8859-1"), Charset::kIso8859_1);
    EXPECT_FALSE(charset_named("KOI8-U"));
    EXPECT_FALSE(charset_named("ISO8859-15"));
    EXPECT_FALSE(charset_named(""));
}

// Catches malformed UTF-8 taken as text: every kind is refused.
TEST(CharsetTest, MalformedUtf8IsRefused) {
    const char* bad[] = {"\xD0",         "\xD0\x41",         "\xC0\xAF", "\xE0\x80\xAF",
                         "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xFF",     "\x80"};
    for (const char* b : bad) {
        std::u32string out;
        EXPECT_FALSE(decode(Charset::kUtf8, b, out)) << b;
    }
    std::u32string ok;
    EXPECT_TRUE(decode(Charset::kUtf8, "a\xF0\x9F\x98\x80", ok));
    EXPECT_EQ(ok, U"a\U0001F600");
}

// Catches a character taken for Windows-1251 that it lacks, or a lost one.
TEST(CharsetTest, Cp1251Bytes) {
    EXPECT_EQ(cp1251_byte(U'а'), '\xE0');
    EXPECT_EQ(cp1251_byte(U'Я'), '\xDF');
    EXPECT_EQ(cp1251_byte(U'ё'), '\xB8');
    EXPECT_EQ(cp1251_byte(U'№'), '\xB9');
    EXPECT_EQ(cp1251_byte(U'€'), '\x88');
    EXPECT_EQ(cp1251_byte(U'z'), 'z');
    EXPECT_EQ(cp1251_byte(U'é'), 0);
    EXPECT_EQ(cp1251_byte(U'\u0098'), 0);  // the one byte with no character
    EXPECT_EQ(cp1251_byte(U'\U0001F600'), 0);
    EXPECT_EQ(cp1251_byte(0), 0);
    std::string utf8;
    append_utf8(U"жa€\U0001F600", utf8);
    EXPECT_EQ(utf8, "жa€\xF0\x9F\x98\x80");
}
