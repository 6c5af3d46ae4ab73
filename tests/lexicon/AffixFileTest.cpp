#include "lexicon/AffixFile.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "lexicon/DictionaryError.h"

using namespace litomer::lexicon;

namespace {

std::string error_of(const std::string& aff) {
    try {
        AffixFile::parse(aff, "t.aff");
    } catch (const DictionaryError& e) {
        return e.what();
    }
    return "";
}

}  // namespace

// Catches a file that is read although its rules cannot be expanded right:
// each one is refused with the line and what is wrong.
TEST(AffixFileTest, RefusedFilesName) {
    const struct {
        const char* aff;
        const char* message;
    } cases[] = {
        {"SET KOI8-U\n", "t.aff line 1: unknown character set \"KOI8-U\""},
        {"FLAG short\n", "t.aff line 1: unknown flag notation \"short\""},
        // The file ends inside a block (a truncated file or a count too large).
        {"SFX A Y 3\nSFX A 0 а .\nSFX A 0 б .\n",
         "t.aff line 3: the rule block of SFX A ends after 2 of its 3 rules (the file ends)"},
        // A count too large runs into the next block.
        {"SFX A Y 2\nSFX A 0 а .\n\nSFX B Y 1\nSFX B 0 б .\n",
         "t.aff line 4: the rule block of SFX A ends after 1 of its 2 rules"},
        // A count too small leaves a rule that reads as no header.
        {"SFX A Y 1\nSFX A 0 а .\nSFX A 0 б .\n",
         "t.aff line 3: SFX A: no rule block header (\"SFX flag Y|N count\"); does the count "
         "before it say too few rules?"},
        {"PFX A X 1\nPFX A 0 а .\n", "t.aff line 1: PFX A: no rule block header"},
        {"SFX A Y 1\nSFX A 0 а [аб\n",
         "t.aff line 2: the condition \"[аб\" has an unclosed or empty bracket"},
        {"SFX A Y 1\nSFX A 0 а/B .\n",
         "t.aff line 2: continuation classes of affix rules (a flag list after \"/\" in the "
         "added text) are not supported"},
        {"SFX A Y 1\nSFX A 0 а .\nPFX A Y 1\nPFX A 0 а .\n",
         "t.aff line 3: flag A has both prefix and suffix rules"},
        {"IGNORE ь\n", "t.aff line 1: IGNORE is not supported"},
        {"OCONV 1\nOCONV a b\n", "t.aff line 1: OCONV is not supported"},
        {"FLAG long\nSFX A Y 1\nSFX A 0 а .\n", "t.aff line 2: \"A\" is no flag"},
        {"FLAG num\nNEEDAFFIX x\n", "t.aff line 2: \"x\" is no flag"},
        {"AF 2\nAF AB\n", "t.aff line 2: the AF block ends after 1 of its 2 flag lists"},
        {"SET UTF-8\nSFX A Y 1\nSFX A 0 \xD0 .\n",
         "t.aff line 3: text that is not valid in its SET"},
        {"\x7F"
         "ELF\x02\x01\x01\nSFX \x01\x02\n",
         "t.aff line 2: SFX \x01\x02: no rule block header"},
    };
    for (const auto& c : cases) {
        const std::string got = error_of(c.aff);
        EXPECT_EQ(got.substr(0, std::string(c.message).size()), c.message) << c.aff;
    }
}

// Catches a flag notation read wrong: each gives the same flags, in order.
TEST(AffixFileTest, FlagNotations) {
    const struct {
        const char* aff;
        const char* flags;
        std::vector<Flag> want;
    } cases[] = {
        {"", "AbA", {'A', 'b', 'A'}},
        {"FLAG long\n", "AaBb", {('A' << 8) | 'a', ('B' << 8) | 'b'}},
        {"FLAG num\n", "1,22,65535", {1, 22, 65535}},
        {"FLAG UTF-8\n", "Жa", {U'Ж', 'a'}},
        {"FLAG long\nAF 2\nAF AaBb # first\nAF Cc\n", "1", {('A' << 8) | 'a', ('B' << 8) | 'b'}},
        {"AF 2\nAF AB\nAF C\n", "2", {'C'}},
    };
    for (const auto& c : cases) {
        const AffixFile aff = AffixFile::parse(c.aff, "t.aff");
        std::vector<Flag> got;
        EXPECT_TRUE(aff.parse_flags(c.flags, got)) << c.aff;
        EXPECT_EQ(got, c.want) << c.aff;
    }
    const struct {
        const char* aff;
        const char* flags;
    } bad[] = {
        {"FLAG long\n", "AaB"}, {"FLAG num\n", "1,,2"},  {"FLAG num\n", "65536"},
        {"FLAG num\n", "0"},    {"FLAG num\n", "x"},     {"FLAG UTF-8\n", "\xD0"},
        {"AF 1\nAF AB\n", "2"}, {"AF 1\nAF AB\n", "AB"},
    };
    for (const auto& b : bad) {
        const AffixFile aff = AffixFile::parse(b.aff, "t.aff");
        std::vector<Flag> got;
        EXPECT_FALSE(aff.parse_flags(b.flags, got)) << b.aff << " " << b.flags;
    }
}

// Catches directives read wrong: comments, CR LF, blank lines inside a
// block, the special flags, and unknown lines passed over.
TEST(AffixFileTest, ReadsDirectivesAndRuleBlocks) {
    const AffixFile aff = AffixFile::parse(
        "# a comment\r\nSET UTF-8\r\nTRY абв\r\nREP 1\r\nREP а о\r\n"
        "NEEDAFFIX X\r\nFORBIDDENWORD !\r\nONLYINCOMPOUND C\r\nKEEPCASE K\r\nFULLSTRIP\r\n"
        "SFX A N 2\r\nSFX A ть ю ть\r\n\r\n# inside\r\nSFX A 0 0 .\r\n"
        "PFX P Y 1\r\nPFX P 0 по .   morph:x\r\n",
        "t.aff");
    EXPECT_EQ(aff.charset(), Charset::kUtf8);
    EXPECT_EQ(aff.need_affix(), Flag('X'));
    EXPECT_EQ(aff.forbidden(), Flag('!'));
    EXPECT_EQ(aff.only_in_compound(), Flag('C'));
    EXPECT_TRUE(aff.names_flag('K'));
    EXPECT_FALSE(aff.names_flag('A'));
    EXPECT_TRUE(aff.full_strip());
    const AffixGroup* a = aff.group('A');
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(a->prefix());
    EXPECT_FALSE(a->cross());
    ASSERT_EQ(a->rules().size(), 2u);
    EXPECT_EQ(a->rules()[0].strip, U"ть");
    EXPECT_EQ(a->rules()[0].add, U"ю");
    EXPECT_EQ(a->rules()[1].strip, U"");
    EXPECT_EQ(a->rules()[1].add, U"");
    const AffixGroup* p = aff.group('P');
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->prefix());
    EXPECT_TRUE(p->cross());
    EXPECT_EQ(aff.group('B'), nullptr);
}

// Catches the byte index leaving out a rule that applies, letting in one
// whose strip cannot match, losing the file order, or splitting a long list
// by the wrong neighbour byte: for each word, the rules the index offers and
// that then apply must be exactly those that apply on code points.
TEST(AffixFileTest, Cp1251CandidatesOfferEveryRuleThatApplies) {
    // S has ten rules for words ending in "ь", nine of which look at the
    // letter before it (so that list is split by the byte before the last);
    // T has rules with no strip, a strip the code page lacks, and broad
    // classes (its lists stay whole); P is a prefix group.
    const AffixFile aff = AffixFile::parse(
        "SET UTF-8\n"
        "SFX S Y 10\n"
        "SFX S ть у [^с]ть\nSFX S ть ем сть\nSFX S ь и [лн]ь\nSFX S ь ю ль\nSFX S ь ем нь\n"
        "SFX S 0 ми ь\nSFX S ь е [бвгд]ь\nSFX S ь ой [рс]ь\nSFX S ь ом зь\nSFX S ь ам вь\n"
        "SFX T Y 6\n"
        "SFX T ь ей [^л]ь\nSFX T ь ами .ь\nSFX T ь я ь\nSFX T 0 ы [^ь]\nSFX T ǆ а ǆ\n"
        "SFX T 0 с .\n"
        "PFX P Y 3\nPFX P 0 не .\nPFX P по за по\nPFX P 0 пере [^п]\n",
        "t.aff");
    auto by_code_points = [](const AffixGroup& g, const std::u32string& word) {
        std::vector<uint32_t> applies;
        for (uint32_t i = 0; i < g.rules().size(); ++i) {
            const AffixRule& r = g.rules()[i];
            const size_t s = r.strip.size();
            if (word.size() <= s) continue;
            const std::u32string end =
                g.prefix() ? word.substr(0, s) : word.substr(word.size() - s);
            if (end == r.strip && r.condition.holds(word, !g.prefix())) applies.push_back(i);
        }
        return applies;
    };
    for (const char* utf8 : {"мать", "есть", "соль", "конь", "лось", "дробь", "день", "ь", "кот",
                             "пора", "потоп", "поле", "ель"}) {
        std::u32string word;
        ASSERT_TRUE(decode(Charset::kUtf8, utf8, word));
        std::string bytes;
        ASSERT_TRUE(word_to_cp1251(word, bytes));
        for (const char flag : {'S', 'T', 'P'}) {
            const AffixGroup& g = *aff.group(static_cast<Flag>(flag));
            std::vector<uint32_t> offered;
            for (const AffixGroup::Cp1251Test& t : g.cp1251_candidates(bytes))
                if (t.applies(g, bytes, false)) offered.push_back(t.rule);
            EXPECT_EQ(offered, by_code_points(g, word)) << utf8 << " " << flag;
        }
    }
    EXPECT_THROW(aff.group('S')->cp1251_candidates(""), std::logic_error);
}
