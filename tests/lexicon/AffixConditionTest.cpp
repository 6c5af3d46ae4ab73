#include "lexicon/AffixCondition.h"

#include <gtest/gtest.h>

#include <string>

#include "lexicon/Charset.h"

using namespace litomer::lexicon;

namespace {
std::u32string u32(const char* utf8) {
    std::u32string out;
    decode(Charset::kUtf8, utf8, out);
    return out;
}
}  // namespace

// Catches a condition tested at the wrong end, a class read wrong, or a
// length counted in bytes.
TEST(AffixConditionTest, HoldsTable) {
    const struct {
        const char* condition;
        const char* word;
        bool at_end;
        bool holds;
    } cases[] = {
        {".", "а", true, true},
        {".", "", true, true},  // no condition at all
        {"ть", "учесть", true, true},
        {"ть", "учесть", false, false},
        {"уч", "учесть", false, true},
        {"есть", "учесть", true, true},
        {"[сз]ть", "учесть", true, true},
        {"[^с]ть", "учесть", true, false},
        {"[^н]ый", "новый", true, true},
        {"[^н]ый", "длинный", true, false},
        {"[ая]", "мама", true, true},
        {".ть", "ть", true, false},  // the word is shorter than the condition
        {"[гхжщч]ий", "тихий", true, true},
        {"[гхжщч]ий", "синий", true, false},
        {"..[аб]", "xyа", true, true},
        {"[аб].", "бx", false, true},
    };
    for (const auto& c : cases) {
        AffixCondition cond;
        ASSERT_TRUE(cond.parse(u32(c.condition))) << c.condition;
        EXPECT_EQ(cond.holds(u32(c.word), c.at_end), c.holds)
            << c.condition << " on " << c.word << (c.at_end ? " (end)" : " (start)");
    }
}

// Catches an unclosed or empty class read as something else.
TEST(AffixConditionTest, BadConditionsAreRefused) {
    for (const char* bad : {"[аб", "ть[", "[]", "[^]", "а]", "[^аб"}) {
        AffixCondition cond;
        EXPECT_FALSE(cond.parse(u32(bad))) << bad;
    }
}

// Catches an index that leaves out a rule that can apply.
TEST(AffixConditionTest, OuterPosition) {
    AffixCondition cond;
    ASSERT_TRUE(cond.parse(U"[^н]ый"));
    EXPECT_TRUE(cond.outer_takes(U'й', true));
    EXPECT_FALSE(cond.outer_takes(U'ы', true));
    EXPECT_TRUE(cond.outer_takes(U'ж', false));
    EXPECT_FALSE(cond.outer_takes(U'н', false));
    EXPECT_EQ(cond.outer_named(false), U"н");
    AffixCondition any;
    ASSERT_TRUE(any.parse(U"."));
    EXPECT_TRUE(any.outer_takes(U'x', true));
    EXPECT_EQ(any.length(), 0u);
}
