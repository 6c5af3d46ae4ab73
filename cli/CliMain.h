// The whole program behind main(): the command line read, the command run,
// its words written, every error turned into one line and an exit status.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace litomer::cli {

struct CliStreams {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
    bool err_is_terminal = false;  // progress as a bar rather than a count
    // Why writing to out failed (an errno), once out is bad; 0 when unknown.
    // EPIPE (the reader has gone) ends the program quietly with the status
    // it had; any other failure is an error (exit 2, one line on err).
    std::function<int()> out_error = {};
};

// Runs litomer-cli with args (without the program name); exe_path finds the
// default base. Returns the exit status; raises nothing.
int run_cli(const std::vector<std::string>& args, const std::string& exe_path, CliStreams io);

}  // namespace litomer::cli
