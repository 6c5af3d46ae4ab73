// The --help texts of the program and of each command (UTF-8).
#pragma once

#include <string>

namespace litomer::cli {

// The program's help; with a command, that command's help.
std::string help_text(const std::string& command);

}  // namespace litomer::cli
