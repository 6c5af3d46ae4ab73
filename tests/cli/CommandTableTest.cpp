/*
 * Holds the parser and the help texts against the command and option tables, so a new table entry
 * is tested without a new case here. Each command is paired with each option of command scope: a
 * listed pair must parse, and another pair must fail with one exact message. The help test then
 * looks for the same entries in the program's help and in each command's own help.
 */
#include "tests/support/Cp1251Printer.h"  // first: before GoogleTest

#include "cli/CommandTable.h"

#include <string>
#include <vector>

#include "cli/CliError.h"
#include "cli/CliOptions.h"
#include "cli/HelpText.h"

using namespace litomer::cli;

namespace {

// Operands a command takes.
std::vector<std::string> operands_for(const Command& c) {
    // The operand makes the command line complete, so that a refusal can only be about the option
    // under test.
    return c.operands == Operands::one || c.operands == Operands::one_or_more
               ? std::vector<std::string>{"кот"}
               : std::vector<std::string>{};
}

// The option as given on a command line, with a value when it takes one.
std::vector<std::string> given(const Option& o) {
    // The value goes in as a separate argument. The parser checks numbers, so "--min x" would be
    // refused even for a command that lists --min.
    if (o.value.empty()) return {std::string(o.name)};
    return {std::string(o.name), o.name == "--min" || o.name == "--limit" ? "3" : "x"};
}

// Catches a parser that refuses what the table lets a command take, or takes
// what the table does not, with the message that names the command.
TEST(CommandTableTest, TheParserTakesExactlyTheOptionsOfTheTable) {
    for (const Command& c : commands()) {
        for (const Option& o : options()) {
            if (o.scope != Scope::command) continue;
            std::vector<std::string> args = {std::string(c.name)};
            for (const std::string& a : operands_for(c)) args.push_back(a);
            for (const std::string& a : given(o)) args.push_back(a);
            bool listed = false;
            for (const CommandOption& co : c.options) listed = listed || co.name == o.name;
            if (listed) {
                EXPECT_NO_THROW(parse_options(args)) << c.name << " " << o.name;
                continue;
            }
            // The whole message is compared, because a refusal for another reason, such as a
            // missing operand, would also be a CliError.
            try {
                parse_options(args);
                ADD_FAILURE() << c.name << " took " << o.name;
            } catch (const CliError& e) {
                EXPECT_EQ(std::string(e.what()), "the " + std::string(c.name) +
                                                     " command takes no " + std::string(o.name));
            }
        }
    }
}

// Catches an option or a command that a help leaves out.
TEST(CommandTableTest, EveryHelpShowsItsCommandsAndOptions) {
    const std::string program = help_text("");
    for (const Command& c : commands()) {
        // The line break, indent and closing space tie the name to the start of a row, so a
        // mention inside a sentence does not count.
        EXPECT_NE(program.find("\n  " + std::string(c.name) + " "), std::string::npos) << c.name;
        // A summary that wraps after its first 30 characters still matches, and a shorter one is
        // compared whole.
        EXPECT_NE(program.find(std::string(c.summary.substr(0, 30))), std::string::npos) << c.name;
        const std::string help = help_text(std::string(c.name));
        for (const CommandOption& o : c.options) {
            EXPECT_NE(help.find("\n  " + option_label(o.name)), std::string::npos)
                << c.name << " " << o.name;
            EXPECT_NE(help.find("[" + option_label(o.name) + "]"), std::string::npos)
                << c.name << " usage lacks " << o.name;
        }
        EXPECT_FALSE(c.examples.empty()) << c.name;
        for (std::string_view e : c.examples)
            EXPECT_NE(help.find("\n  " + std::string(e) + "\n"), std::string::npos) << e;
        // No line wider than a terminal.
        size_t start = 0;
        for (size_t end; (end = help.find('\n', start)) != std::string::npos; start = end + 1) {
            size_t width = 0;
            // UTF-8 continuation bytes (binary 10xxxxxx) are not counted, so "кот" has six bytes
            // but a width of 3.
            for (size_t i = start; i < end; ++i) width += (help[i] & 0xC0) != 0x80;
            EXPECT_LE(width, 79u) << help.substr(start, end - start);
        }
    }
    for (const Option& o : options()) {
        if (o.help.empty()) continue;
        EXPECT_NE(program.find("\n  " + option_label(o.name) + " "), std::string::npos) << o.name;
    }
}

TEST(CommandTableTest, LookUps) {
    EXPECT_EQ(find_command("mask")->name, "mask");
    EXPECT_EQ(find_command("Mask"), nullptr);
    // Both spellings lead to one entry, whose name is the long form.
    EXPECT_EQ(find_option("-h")->name, "--help");
    EXPECT_EQ(find_option("--tag")->value, "SET");
    EXPECT_EQ(find_option("--frob"), nullptr);
    EXPECT_EQ(option_label("--count"), "--count GROUP@A-B");
    EXPECT_EQ(option_label("--help"), "-h, --help");
}

}  // namespace
