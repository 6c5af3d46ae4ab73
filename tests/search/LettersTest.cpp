#include "tests/support/Cp1251Printer.h"  // first: before GoogleTest

#include <initializer_list>
#include <random>
#include <string>
#include <string_view>

#include "base/LetterKey.h"
#include "search/FoldedMultiset.h"
#include "search/Letters.h"

#include "text/Text.h"

using namespace litomer;

namespace {

struct Case {
    const char* key;  // UTF-8
    const char* letters;
    bool expected;
};

// Catches a letter test that ignores repeated letters, case or Ё, or answers
// differently once prepared.
TEST(LettersTest, ContainsLettersIsMultisetInclusion) {
    const Case cases[] = {
        {"ЕИМПРР", "РРЕИ", true},    // ПРИМЕР holds РРЕИ
        {"ЕИМПРР", "РРРЕ", false},   // but not three Р
        {"ЕИМПРР", "ИЕРРПМ", true},  // all its letters, any order
        {"ЕИМПРР", "", true},        // no letters: every key
        {"", "", true},
        {"", "А", false},
        {"АБ", "АБВ", false},       // more letters than the key
        {"ЕИМПРР", "рреи", false},  // exact bytes: case counts
        {"ЁДЛ", "Е", false},        // Ё is not Е
        {"КООТТ-", "-Т", true},     // hyphen and blank are characters too
        {"АБ ", " ", true},
        {"АБ", " ", false},
        {"ЯЯЯА", "ЯАЯ", true},
        {"ЯАБВ", "ЯЯ", false},
    };
    for (const Case& c : cases) {
        std::string key = utf8_to_cp1251(c.key), letters = utf8_to_cp1251(c.letters);
        EXPECT_EQ(contains_letters(key, letters), c.expected) << c.key << " / " << c.letters;
        // The prepared form answers the same, whatever it was asked before.
        LetterMultiset prepared(letters);
        EXPECT_EQ(prepared.contained_in("ЯЯЯЯЯЯЯЯ"), contains_letters("ЯЯЯЯЯЯЯЯ", letters));
        EXPECT_EQ(prepared.contained_in(key), c.expected) << c.key << " / " << c.letters;
        EXPECT_EQ(prepared.contained_in(key), c.expected) << "second call " << c.key;
    }
}

// Catches an upper-casing test that maps Ё to Е or misses a lower-case key.
TEST(LettersTest, PreparedContainmentCanUpperCaseTheKey) {
    LetterMultiset letters(utf8_to_cp1251("РРЕИ"));
    EXPECT_TRUE(letters.contained_in_upper(utf8_to_cp1251("еимпрр")));
    EXPECT_TRUE(letters.contained_in_upper(utf8_to_cp1251("ЕиМпРр")));
    EXPECT_FALSE(letters.contained_in(utf8_to_cp1251("еимпрр")));
    EXPECT_FALSE(letters.contained_in_upper(utf8_to_cp1251("еимпр")));
    // Ё upper-cases to Ё, not Е.
    EXPECT_FALSE(LetterMultiset(utf8_to_cp1251("Е")).contained_in_upper(utf8_to_cp1251("ёлка")));
    EXPECT_TRUE(LetterMultiset(utf8_to_cp1251("Ё")).contained_in_upper(utf8_to_cp1251("ёлка")));
}

// Catches a lacks test that passes a word sharing one letter, or ignores case.
TEST(LettersTest, LacksLettersWhenNoCharacterIsShared) {
    const Case cases[] = {
        {"ЕИМПРР", "", true},  // no letters: every word
        {"", "", true},          {"", "А", true},
        {"ЕИМПРР", "Р", false},  {"ЕИМПРР", "АБР", false},  // any one shared letter is enough
        {"ЕИМПРР", "АБВ", true}, {"ЕИМПРР", "р", true},     // exact bytes: case counts
        {"КТО-ТО", "-", false},  {"ЁЛКА", "Е", true},
    };
    for (const Case& c : cases) {
        std::string word = utf8_to_cp1251(c.key), letters = utf8_to_cp1251(c.letters);
        EXPECT_EQ(lacks_letters(word, letters), c.expected) << c.key << " / " << c.letters;
        EXPECT_EQ(LetterSet(letters).lacked_by(word), c.expected) << c.key << " / " << c.letters;
    }
    EXPECT_FALSE(LetterSet(utf8_to_cp1251("Р")).lacked_by_upper(utf8_to_cp1251("пример")));
    EXPECT_TRUE(LetterSet(utf8_to_cp1251("Р")).lacked_by_upper(utf8_to_cp1251("лето")));
    EXPECT_TRUE(LetterSet("").lacked_by_upper(utf8_to_cp1251("лето")));
}

}  // namespace

// Catches a quick pre-test that refuses a key the full test would accept.
TEST(LettersTest, QuickTestNeverRefusesAKeyThatHoldsTheLetters) {
    // Keys in any case, with Ё, Latin letters, digits and blanks; the letters
    // upper-case as the searches pass them.
    const char* keys[] = {"ЕИМПРР", "пример", "ЁЛКА", "ёлка", "Wi-Fi", "А Б", "Ф1", "ЯЯЯ", ""};
    const char* letters[] = {"", "Р", "РР", "ЕИ", "Ё", "Е", "W", "-", " ", "1", "Я", "ЯЯЯЯ", "Ф1"};
    for (const char* k : keys) {
        for (const char* l : letters) {
            const std::string key = utf8_to_cp1251(k), upper = utf8_to_cp1251(l);
            LetterMultiset wanted(upper);
            if (wanted.contained_in_upper(key)) {
                EXPECT_TRUE(wanted.may_be_in(letter_mask(key))) << k << " / " << l;
            }
        }
    }
    // And it does refuse keys that lack a letter.
    EXPECT_FALSE(
        LetterMultiset(utf8_to_cp1251("Ж")).may_be_in(letter_mask(utf8_to_cp1251("ЕИМПРР"))));
}

namespace {

// Catches a test after the mask that answers otherwise than the counting
// test: both are asked of a key that is gone (it reads as empty and passes
// any mask) and of every key whose mask passed.
template <class Wanted, class AfterMask, class Count>
void expect_same_after_mask(const Wanted& wanted, AfterMask after_mask, Count count,
                            std::initializer_list<const char*> keys, const std::string& what) {
    EXPECT_EQ(after_mask(""), count("")) << what << ", a key that is gone";
    for (const char* k : keys) {
        const std::string key = utf8_to_cp1251(k);
        if (!wanted.may_be_in(letter_mask(key))) continue;
        EXPECT_EQ(after_mask(key), count(key)) << what << ", key " << k;
    }
}

// The test after the mask answers as the counting test for every key whose
// mask passed: where the mask alone decides (Russian letters, none wanted
// twice) and where it cannot (Ё shares И's bit, a hyphen or a Latin letter
// shares a Russian letter's, a letter is wanted twice, the key is too short
// or gone).
TEST(LettersTest, TestAfterTheMaskAgreesWithTheCount) {
    for (const char* l : {"АЯ", "АПЕЛЬСИН", "РРЕМ", "И", "Ё", "ЁИ", "Ф-", "", "ЯЯ", "АААББ",
                          "ААББВВГГДД", "РРРЕ"}) {
        const LetterMultiset wanted(utf8_to_cp1251(l));
        expect_same_after_mask(
            wanted, [&](std::string_view k) { return wanted.contained_in_upper_after_mask(k); },
            [&](std::string_view k) { return wanted.contained_in_upper(k); },
            {"АЯ",         "АЯЯ",        "ая",          "АЕИЛНПСЬ", "ЕМРР",     "ЕМР",
             "ЁКЛА",       "ЁИ",         "ИЙ",          "Ё",        "-ФЫ",      "Ф",
             "",           "ЁЯ",         "АВЯ-",        "А",        "аeльпсин", "ЕмрР",
             "ЕМРРР",      "ЕРРР",       "ЕРрр",        "ААББ",     "АААББ",    "аааББ",
             "ААББВВГГДД", "ААББВВГГДЕ", "ААББВВГГДДЕ", "ЁРРР"},
            std::string("letters ") + l);
    }
}

// As above for many random letters and keys of а, б, в of either case, with
// ё and a hyphen now and then: letters given once, twice and more, alone and
// side by side, in keys that hold them fewer and more times.
TEST(LettersTest, TestAfterTheMaskAgreesWithTheCountOnRandomLetters) {
    const std::string alphabet = utf8_to_cp1251("АБВабвЁ-");
    std::mt19937 random(7);
    auto text = [&](size_t most, size_t letters) {
        std::string t;
        const size_t n = random() % (most + 1);
        for (size_t i = 0; i < n; ++i) t += alphabet[random() % letters];
        return t;
    };
    for (int round = 0; round < 300; ++round) {
        // Capitals only, as the searches give them; keys of any case.
        std::string letters = text(6, 3);
        if (round % 7 == 0) letters += alphabet[6 + random() % 2];
        const LetterMultiset wanted(letters);
        for (int k = 0; k < 40; ++k) {
            const std::string key = text(9, k % 4 == 0 ? alphabet.size() : 6);
            if (!wanted.may_be_in(letter_mask(key))) continue;
            EXPECT_EQ(wanted.contained_in_upper_after_mask(key), wanted.contained_in_upper(key))
                << "letters " << cp1251_to_utf8(letters) << ", key " << cp1251_to_utf8(key);
        }
    }
}

// As above for the letters a pattern gives (any case), with and without ё
// read as е: where е cannot be told from ё by the mask, the count decides.
TEST(LettersTest, FoldedTestAfterTheMaskAgreesWithTheCount) {
    for (bool yo : {false, true}) {
        for (const char* l : {"ость", "ОСТЬ", "ая", "е", "ё", "её", "ёлк", "рр", "ф-", "w", ""}) {
            const FoldedMultiset wanted(utf8_to_cp1251(l), yo);
            expect_same_after_mask(
                wanted, [&](std::string_view k) { return wanted.contained_in_after_mask(k); },
                [&](std::string_view k) { return wanted.contained_in(k); },
                {"ОСТЬ", "КОСТЬ", "ость", "ЕЛКА", "ЁЛКА", "ЁЕ", "ЕЕ", "ИЙ", "ЁИ", "РР", "ФЫ-", "WA",
                 "", "АЯ", "ЯЯА", "ТЬСО"},
                std::string("letters ") + l + (yo ? ", ё as е" : ""));
        }
    }
}

}  // namespace
