// An error the program reports in one line and ends with status 2.
#pragma once

#include <stdexcept>
#include <string>

namespace litomer::cli {

// The message is UTF-8, without the program's name.
class CliError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Exit statuses: something found (or done), nothing found, an error; a run
// ended by Ctrl-C ends as the shell expects of an interrupt.
inline constexpr int kExitFound = 0;
inline constexpr int kExitNothing = 1;
inline constexpr int kExitError = 2;
inline constexpr int kExitInterrupted = 130;

}  // namespace litomer::cli
