#include "lexicon/HunspellDictionary.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "lexicon/DictionaryError.h"
#include "tests/lexicon/LexiconTestSupport.h"

using namespace litomer::lexicon;
using litomer::lexicon::testing::expand;
using litomer::lexicon::testing::forms;
using Words = std::vector<std::string>;

namespace {

// Verb rules as the Russian dictionary writes them, multi-byte strips and all.
constexpr const char* kVerbAff =
    "SET UTF-8\n"
    "SFX Y Y 4\n"
    "SFX Y есть ту есть\n"
    "SFX Y есть тёт есть\n"
    "SFX Y ть л [^с]ть\n"
    "SFX Y есть ла есть\n";

}  // namespace

// Catches each rule kind expanded wrong: the words of a small dictionary,
// in order (a headword, then its forms), each once.
TEST(HunspellDictionaryTest, RuleKindsTable) {
    const struct {
        const char* what;
        const char* aff;
        const char* dic;
        Words want;
    } cases[] = {
        {"strip and add counted in characters",
         kVerbAff,
         "1\nучесть/Y\n",
         {"учесть", "учту", "учтёт", "учла"}},
        {"a condition with a negated class", kVerbAff, "1\nделать/Y\n", {"делать", "делал"}},
        {"a condition not met",
         "SFX A Y 1\nSFX A 0 s [^s]\n",
         "2\nbus/A\ncat/A\n",
         {"bus", "cat", "cats"}},
        {"a condition with a class",
         "SFX S Y 2\nSFX S ый ая [^н]ый\nSFX S ий яя [нш]ий\n",
         "3\nновый/S\nсиний/S\nтихий/S\n",
         {"новый", "новая", "синий", "синяя", "тихий"}},
        {"a strip the word does not end with", "SFX A Y 1\nSFX A ть ла .\n", "1\nкот/A\n", {"кот"}},
        {"a zero add and a zero strip",
         "SFX A Y 2\nSFX A ь 0 ь\nSFX A 0 0 .\n",
         "1\nсоль/A\n",
         {"соль", "сол"}},
        {"no strip of the whole word without FULLSTRIP",
         "SFX A Y 1\nSFX A ой ая ой\n",
         "1\nой/A\n",
         {"ой"}},
        {"FULLSTRIP", "FULLSTRIP\nSFX A Y 1\nSFX A ой ая ой\n", "1\nой/A\n", {"ой", "ая"}},
        {"a prefix",
         "PFX P N 2\nPFX P 0 пере .\nPFX P з с з\n",
         "1\nзвонить/P\n",
         {"звонить", "перезвонить", "свонить"}},
        {"a cross product",
         "PFX P Y 1\nPFX P 0 не .\nSFX A Y 1\nSFX A ый ая ый\n",
         "1\nновый/PA\n",
         {"новый", "неновый", "новая", "неновая"}},
        {"no cross product when one says N",
         "PFX P N 1\nPFX P 0 не .\nSFX A Y 1\nSFX A ый ая ый\n",
         "1\nновый/PA\n",
         {"новый", "неновый", "новая"}},
        {"flags in the entry's order, the headword first, each form once",
         "SFX B Y 1\nSFX B 0 ов .\nSFX A Y 2\nSFX A 0 а .\nSFX A 0 ов .\n",
         "1\nкот/BA\n",
         {"кот", "котов", "кота"}},
        {"first occurrence kept across headwords",
         "SFX A Y 1\nSFX A ь и ь\nSFX B Y 1\nSFX B 0 и .\n",
         "2\nсталь/A\nстал/B\n",
         {"сталь", "стали", "стал"}},
        {"a lying count, CR LF, blank and comment lines",
         "# rules\r\nSFX A Y 1\r\nSFX A 0 ы .\r\n",
         "1\r\nкот/A\r\n\r\n# note\r\nдом/A\r\nлес\r\n",
         {"кот", "коты", "дом", "домы", "лес"}},
        {"a word without flags and morphology",
         "",
         "2\nкот po:noun\nдом\tst:дом\n",
         {"кот", "дом"}},
        {"NEEDAFFIX: forms only", "NEEDAFFIX X\nSFX A Y 1\nSFX A 0 а .\n", "1\nкот/AX\n", {"кота"}},
        {"FORBIDDENWORD and ONLYINCOMPOUND: no words",
         "FORBIDDENWORD !\nONLYINCOMPOUND C\nSFX A Y 1\nSFX A 0 а .\n",
         "3\nкот/A!\nдом/CA\nлес/A\n",
         {"лес", "леса"}},
        {"FLAG long",
         "FLAG long\nSFX Aa Y 1\nSFX Aa 0 а .\nSFX Bb Y 1\nSFX Bb 0 у .\n",
         "1\nкот/BbAa\n",
         {"кот", "коту", "кота"}},
        {"FLAG num",
         "FLAG num\nSFX 101 Y 1\nSFX 101 0 а .\nSFX 7 Y 1\nSFX 7 0 у .\n",
         "1\nкот/7,101\n",
         {"кот", "коту", "кота"}},
        {"FLAG UTF-8",
         "SET UTF-8\nFLAG UTF-8\nSFX Ж Y 1\nSFX Ж 0 а .\n",
         "1\nкот/Ж\n",
         {"кот", "кота"}},
        {"AF aliases",
         "AF 1\nAF AB\nSFX A Y 1\nSFX A 0 а .\nSFX B Y 1\nSFX B 0 у .\n",
         "1\nкот/1\n",
         {"кот", "кота", "коту"}},
        {"a byte order mark in both files",
         "\xEF\xBB\xBFSET UTF-8\nSFX A Y 1\nSFX A 0 а .\n",
         "\xEF\xBB\xBF"
         "1\nкот/A\n",
         {"кот", "кота"}},
    };
    for (const auto& c : cases) {
        try {
            EXPECT_EQ(forms(c.aff, c.dic), c.want) << c.what;
        } catch (const DictionaryError& e) {
            ADD_FAILURE() << c.what << ": " << e.what();
        }
    }
}

// Catches an 8-bit dictionary read as UTF-8 or by the wrong table: the same
// rules in each code page give the same words (учесть → учту, учла).
TEST(HunspellDictionaryTest, EightBitCodePages) {
    const Words want = {"учесть", "учту", "учла"};
    const struct {
        const char* set;
        const char* aff_rules;
        const char* dic;
    } cases[] = {
        {"KOI8-R",
         "SFX Y \xC5\xD3\xD4\xD8 \xD4\xD5 \xC5\xD3\xD4\xD8\n"
         "SFX Y \xC5\xD3\xD4\xD8 \xCC\xC1 \xC5\xD3\xD4\xD8\n",
         "1\n\xD5\xDE\xC5\xD3\xD4\xD8/Y\n"},
        {"microsoft-cp1251",
         "SFX Y \xE5\xF1\xF2\xFC \xF2\xF3 \xE5\xF1\xF2\xFC\n"
         "SFX Y \xE5\xF1\xF2\xFC \xEB\xE0 \xE5\xF1\xF2\xFC\n",
         "1\n\xF3\xF7\xE5\xF1\xF2\xFC/Y\n"},
        {"ISO8859-5",
         "SFX Y \xD5\xE1\xE2\xEC \xE2\xE3 \xD5\xE1\xE2\xEC\n"
         "SFX Y \xD5\xE1\xE2\xEC \xDB\xD0 \xD5\xE1\xE2\xEC\n",
         "1\n\xE3\xE7\xD5\xE1\xE2\xEC/Y\n"},
    };
    for (const auto& c : cases) {
        const std::string aff = std::string("SET ") + c.set + "\nSFX Y Y 2\n" + c.aff_rules;
        EXPECT_EQ(forms(aff, c.dic), want) << c.set;
    }
}

// Catches headwords mixed with forms, or a doubled or dropped headword.
TEST(HunspellDictionaryTest, HeadwordsEachOnce) {
    const WordList list = expand("NEEDAFFIX X\nSFX A Y 1\nSFX A 0 а .\n",
                                 "4\nкот/A\nдом\nкот\nпсевдо/AX\n", WordChoice::kHeadwords);
    EXPECT_EQ(list.text.view(), litomer::utf8_to_cp1251("кот\nдом\n"));
    EXPECT_EQ(list.words, 2);
    EXPECT_EQ(list.entries, 4);
}

// Catches words the base cannot hold let through (or turned into "?"), and
// bad entries that stop the expansion or pass uncounted.
TEST(HunspellDictionaryTest, WhatIsLeftOutIsCounted) {
    const WordList list =
        expand("SET UTF-8\nKEEPCASE K\nSFX A Y 1\nSFX A 0 é .\n",
               "9\ncafé/A\nкот/AZK\nдом/Q\n\xD0\xBA\xFF/A\n/\nлес/AA\n", WordChoice::kForms);
    EXPECT_EQ(litomer::lexicon::testing::utf8_lines(list.text.view()),
              (Words{"кот", "дом", "/", "лес"}));
    EXPECT_EQ(list.left_out, 4);       // café, caféé, коté, лесé (A twice: once)
    EXPECT_EQ(list.bad_entries, 1);    // malformed UTF-8
    EXPECT_EQ(list.unknown_flags, 2);  // Z and Q; K is KEEPCASE's
    EXPECT_EQ(list.entries, 5);
}

// Catches an entry with very many flags that takes ages or doubles words.
TEST(HunspellDictionaryTest, AnEntryWithTenThousandFlags) {
    std::string flags;
    for (int i = 0; i < 10000; ++i) flags += (i % 2 != 0) ? 'A' : 'B';
    const WordList list =
        expand("SFX A Y 1\nSFX A 0 а .\nSFX B Y 1\nSFX B 0 у .\n", "1\nкот/" + flags + "\n");
    EXPECT_EQ(litomer::lexicon::testing::utf8_lines(list.text.view()),
              (Words{"кот", "коту", "кота"}));
    std::string numbers;
    for (int i = 1; i <= 10000; ++i) numbers += (i > 1 ? "," : "") + std::to_string(i);
    const WordList num =
        expand("FLAG num\nSFX 5000 Y 1\nSFX 5000 0 а .\n", "1\nкот/" + numbers + "\n");
    EXPECT_EQ(num.words, 2);
    EXPECT_EQ(num.unknown_flags, 9999);
}

// Catches a .dic that is no dictionary read as an empty one.
TEST(HunspellDictionaryTest, DicWithoutCountRaises) {
    for (const char* dic : {"", "кот/A\n",
                            "\x7F"
                            "ELF\x02\x01\n",
                            "99999999999999999999\n"}) {
        try {
            expand("", dic);
            ADD_FAILURE() << "no error for " << dic;
        } catch (const DictionaryError& e) {
            EXPECT_STREQ(e.what(), "test.dic line 1: no word count (is this a .dic file?)");
        }
    }
    EXPECT_EQ(expand("", "0\n").words, 0);
    EXPECT_EQ(expand("", "  3  \r\nкот").words, 1);  // no line break at the end
}

// Catches missing files taken as empty ones.
TEST(HunspellDictionaryTest, MissingFilesRaise) {
    EXPECT_THROW(HunspellDictionary("/nonexistent/x.aff", "/nonexistent/x.dic"), DictionaryError);
    try {
        HunspellDictionary("/nonexistent/x.aff", "/nonexistent/x.dic");
    } catch (const DictionaryError& e) {
        EXPECT_STREQ(e.what(), "Cannot read /nonexistent/x.aff: No such file or directory");
    }
}

// Catches the pages of a large .dic given back before its lines were read
// (they read as zeros: entries lost or changed), or a list that differs from
// the one words() makes: read_word_list reads the same files the same way.
TEST(HunspellDictionaryTest, ReadWordListMatchesWordsOnALargeDic) {
    char tmpl[] = "/tmp/lexicon-list-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    const std::string dir = tmpl, aff = dir + "/big.aff", dic = dir + "/big.dic";
    std::ofstream(aff) << "SET UTF-8\nSFX A Y 2\nSFX A 0 а [^а]\nSFX A ь и ь\n";
    {
        // About 6 MB: several megabytes of pages given back on the way.
        std::ofstream out(dic);
        out << "300000\n";
        for (int i = 0; i < 300000; ++i) out << "кость" << i << (i % 3 ? "ь/A\n" : "/A\n");
    }
    for (const WordChoice choice : {WordChoice::kHeadwords, WordChoice::kForms}) {
        const WordList want = HunspellDictionary(aff, dic).words(choice);
        const WordList got = HunspellDictionary::read_word_list(aff, dic, choice);
        EXPECT_EQ(got.words, want.words);
        EXPECT_EQ(got.entries, 300000);
        EXPECT_EQ(got.bad_entries, 0);
        EXPECT_TRUE(got.text.view() == want.text.view());
    }
    EXPECT_EQ(HunspellDictionary::read_word_list(aff, dic, WordChoice::kForms).words, 800000);
    std::system(("rm -rf '" + dir + "'").c_str());
}
