// The commands and options of litomer-cli, each declared once: its name, its
// one-line summary, its options with their help, how many operands it takes
// and the function that runs it. The parser, the help texts, the dispatch,
// the manual page and the shell completion are all made from this table.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace litomer::cli {

struct CliOptions;
class CommandEnv;

// How many operands a command takes.
enum class Operands { none, one, one_or_more, any };

// Where an option may stand: with any command or none (--base, --help),
// only without a command (--batch, --version), or with the commands that
// list it.
enum class Scope { everywhere, program, command };

// Puts an option's value (empty for a switch) into the options read; raises
// CliError for a value it cannot take.
using OptionSetter = void (*)(CliOptions& options, const std::string& value);

// An option of the program: "--name" (or a short "-h"); value is the name of
// its value in the help ("FILE", "N"), empty for a switch.
struct Option {
    std::string_view name;
    std::string_view alias;  // another spelling ("-h"), or empty
    std::string_view value;
    std::string_view help;  // for the program's help; "" when only commands show it
    bool repeatable = false;
    Scope scope = Scope::command;
    OptionSetter set = nullptr;  // none for "--"
};

// An option as one command takes it, with the help that command gives it
// ("" for the option's own help).
struct CommandOption {
    std::string_view name;
    std::string_view help = {};
};

// Runs a command whose command line has been read; returns the exit status.
using CommandRunner = int (*)(const CliOptions& options, CommandEnv& env);

struct Command {
    std::string_view name;
    std::string_view operand_names;  // "LETTERS", "WORD...", "" for none
    std::string_view summary;        // one line for the program's help
    Operands operands;
    std::vector<CommandOption> options;
    bool search = false;  // --batch may run it
    CommandRunner run = nullptr;
    std::string_view text;                   // what it does, for its --help and the manual
    std::vector<std::string_view> examples;  // "litomer-cli ..." lines, with an optional note
};

// The commands, in the order the help lists them.
const std::vector<Command>& commands();
// The command named name, or nullptr.
const Command* find_command(std::string_view name);

// Every option, in the order the program's help lists them.
const std::vector<Option>& options();
// The option spelt name (its name or alias), or nullptr. "--" is listed for
// the help only: it ends the options.
const Option* find_option(std::string_view name);

// The help a command gives its option: its own, or else the option's.
std::string_view option_help(const CommandOption& option);

// The program's description, exit statuses and examples, for its help and manual.
std::string_view program_text();
std::string_view exit_status_text();
const std::vector<std::string_view>& program_examples();

}  // namespace litomer::cli
