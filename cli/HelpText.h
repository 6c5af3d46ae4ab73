// The --help texts of the program and of each command (UTF-8), made from the
// table of commands.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace litomer::cli {

struct Command;

// The program's help; with a command, that command's help.
std::string help_text(const std::string& command);

// The parts of a command's usage that stay together on a line: "litomer-cli",
// the command, "[--min N]", "[--tag SET]...", the operands.
std::vector<std::string> usage_parts(const Command& command);

// The left column of an option in a help: "--min N", "-h, --help".
std::string option_label(std::string_view name);

}  // namespace litomer::cli
