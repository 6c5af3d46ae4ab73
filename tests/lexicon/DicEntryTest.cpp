#include "lexicon/DicEntry.h"

#include <gtest/gtest.h>

using namespace litomer::lexicon;

// Catches a word cut at the wrong place or flags taken from the morphology.
TEST(DicEntryTest, SplitTable) {
    const struct {
        const char* line;
        bool entry;
        const char* word;
        const char* flags;
    } cases[] = {
        {"кот", true, "кот", ""},
        {"кот/AB", true, "кот", "AB"},
        {"кот/AB\tpo:noun", true, "кот", "AB"},
        {"кот/AB po:noun is:sg", true, "кот", "AB"},
        {"кот po:noun", true, "кот", ""},
        {"New York/A", true, "New York", "A"},
        {"1\\/2/A", true, "1/2", "A"},
        {"/A", true, "/A", ""},  // a slash first is part of the word
        {"кот  ", true, "кот", ""},
        {"", false, "", ""},
        {"   ", false, "", ""},
        {"# a comment", false, "", ""},
        {"\tcomment", false, "", ""},
    };
    for (const auto& c : cases) {
        DicEntry e;
        EXPECT_EQ(split_dic_line(c.line, e), c.entry) << c.line;
        if (!c.entry) continue;
        EXPECT_EQ(e.word, c.word) << c.line;
        EXPECT_EQ(e.flags, c.flags) << c.line;
    }
}
