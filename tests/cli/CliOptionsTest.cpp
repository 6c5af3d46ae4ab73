#include "tests/support/Cp1251Printer.h"  // first: before GoogleTest

#include "cli/CliOptions.h"

#include "cli/CliError.h"

using namespace litomer::cli;

namespace {

// Catches options read only on one side of the command, or "=" forms lost.
TEST(CliOptionsTest, OptionsBeforeOrAfterTheCommand) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--base", "b.ini", "mask", "к+т", "--exclude", "у"},
          {"mask", "--base=b.ini", "к+т", "--exclude=у"},
          {"mask", "к+т", "--exclude", "у", "--base", "b.ini"}}) {
        const CliOptions o = parse_options(args);
        EXPECT_EQ(o.command, "mask");
        EXPECT_EQ(o.operands, std::vector<std::string>{"к+т"});
        EXPECT_EQ(o.base.value_or(""), "b.ini");
        EXPECT_EQ(o.exclude.value_or(""), "у");
    }
    const CliOptions q = parse_options(
        {"query", "--length", "5-7", "--pos", "пр@1", "--pos", "ть@0", "--count", "о@1-3"});
    EXPECT_EQ(q.lengths, std::vector<std::string>{"5-7"});
    EXPECT_EQ(q.positions, (std::vector<std::string>{"пр@1", "ть@0"}));
    EXPECT_EQ(q.counts, std::vector<std::string>{"о@1-3"});
    // "--" lets an operand begin with a dash.
    EXPECT_EQ(parse_options({"mask", "--", "-+"}).operands, std::vector<std::string>{"-+"});
}

// Catches a command line that is taken with a part ignored.
TEST(CliOptionsTest, WhatIsRefused) {
    const std::vector<std::vector<std::string>> bad = {
        {"anagrm", "кот"},                 // unknown command
        {"anagram"},                       // operand missing
        {"anagram", "кот", "кит"},         // one too many
        {"anagram", "кот", "--min", "3"},  // option of another command
        {"query", "--yo", "--length", "5"},
        {"stats", "кот"},
        {"add"},
        {"mask", "к+т", "--unknown"},  // value missing
        {"from", "кот", "--min", "x"},
        {"from", "кот", "--min", "-1"},
        {"anagram", "кот", "--frobnicate"},
        {"--yo"},  // an option with no command
        {"--batch=1"},
        {"dictionary", "--forms", "--headwords"},
        {"dictionary", "ru_RU"},
        {"dictionary", "--dic"},
        {"anagram", "кот", "--print"},
        {"import", "x.txt", "--headwords"},
        {"dictionary", "--game", "--forms"},
        {"anagram", "кот", "--=x"},  // "--" takes no value and is no option
        {"mask", "к+т", "-x"},
    };
    for (const auto& args : bad) {
        std::string line;
        for (const auto& a : args) line += a + " ";
        EXPECT_THROW(parse_options(args), CliError) << line;
    }
    // Help asks for nothing more.
    EXPECT_TRUE(parse_options({"anagram", "--help"}).help);
    EXPECT_TRUE(parse_options({"-h"}).help);
}

// Catches the dictionary command's options read wrong.
TEST(CliOptionsTest, DictionaryOptions) {
    const CliOptions d = parse_options({"dictionary"});
    EXPECT_FALSE(d.headwords);
    EXPECT_FALSE(d.print);
    EXPECT_FALSE(d.dic);
    const CliOptions h = parse_options({"--headwords", "dictionary", "--dic=x/ru.dic", "--print"});
    EXPECT_TRUE(h.headwords);
    EXPECT_TRUE(h.print);
    EXPECT_EQ(h.dic.value_or(""), "x/ru.dic");
    EXPECT_FALSE(parse_options({"dictionary", "--forms"}).headwords);
}

TEST(CliOptionsTest, BatchLinesSplitAtBlanks) {
    EXPECT_EQ(split_words("  mask\tп++ме+++  --exclude уюя\r"),
              (std::vector<std::string>{"mask", "п++ме+++", "--exclude", "уюя"}));
    EXPECT_TRUE(split_words("   ").empty());
}

}  // namespace
