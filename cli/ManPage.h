// The manual pages (roff, UTF-8) of litomer-cli, made from the table of
// commands, and of the window program litomer.
#pragma once

#include <string>
#include <string_view>

namespace litomer::cli {

// The page litomer-cli(1): every command with its usage, text, options and
// examples, the program's options, exit statuses and files.
std::string cli_man_page(std::string_view version);

// The page litomer(1): the window, where its base lives, and litomer-cli.
std::string window_man_page(std::string_view version);

// text as roff text: backslashes, minus signs and a leading "." or "'" made
// literal.
std::string roff_escape(std::string_view text);

}  // namespace litomer::cli
