// The --help texts of the program and of each command (UTF-8), made from the
// table of commands.
#pragma once

#include <string>
#include <string_view>

namespace litomer::cli {

struct Command;

// The program's help; with a command, that command's help.
std::string help_text(const std::string& command);

// The command's usage line without "Usage: " ("litomer-cli mask [--yo] PATTERN"),
// on one line.
std::string usage_line(const Command& command);

// The left column of an option in a help: "--min N", "-h, --help".
std::string option_label(std::string_view name);

}  // namespace litomer::cli
