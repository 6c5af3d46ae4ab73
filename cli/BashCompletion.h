// The bash completion of litomer-cli, made from the table of commands: the
// commands, each command's options, and file names where a value or an
// operand is a file.
#pragma once

#include <string>

namespace litomer::cli {

// A bash script that defines _litomer_cli and registers it for litomer-cli.
std::string bash_completion();

}  // namespace litomer::cli
