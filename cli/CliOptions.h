// The command line of litomer-cli: a command, its operands and options, the
// options before or after the command.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace litomer::cli {

struct CliOptions {
    std::string command;                 // "" when none is given
    std::vector<std::string> operands;   // UTF-8, as given
    std::optional<std::string> base;     // --base FILE
    bool help = false;                   // --help, -h
    bool version = false;                // --version
    bool batch = false;                  // --batch
    bool yo = false;                     // --yo
    std::optional<std::string> unknown;  // --unknown C (UTF-8)
    std::optional<std::string> exclude;  // --exclude LETTERS (UTF-8)
    std::optional<int> min;              // --min N
    std::vector<std::string> lengths;    // --length A-B, as given
    std::vector<std::string> positions;  // --pos GROUP@A-B, as given
    std::vector<std::string> counts;     // --count GROUP@A-B, as given
    std::optional<std::string> words;    // --words MIN-MAX, as given
    std::vector<std::string> with;       // --with WORD (UTF-8), as given
    std::optional<int> limit;            // --limit N
    bool game = false;                   // --game: only words a word game takes
    std::vector<std::string> tags;       // --tag SET, as given (grammemes, comma-separated)
    bool forms = false;                  // --forms (dictionary: every form, the default)
    bool headwords = false;              // --headwords (dictionary)
    bool print = false;                  // --print (dictionary)
    std::optional<std::string> dic;      // --dic PATH (dictionary)
};

// Reads args (without the program name) by the table of commands. "--opt
// VALUE" and "--opt=VALUE" both work; "--" ends the options. Raises CliError for an unknown command
// or option, a missing value, an option the command does not take, or a wrong number of operands
// (not with --help).
CliOptions parse_options(const std::vector<std::string>& args);

// Splits a --batch line into words at blanks.
std::vector<std::string> split_words(const std::string& line);

}  // namespace litomer::cli
