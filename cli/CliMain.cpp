#include "cli/CliMain.h"

#include <cerrno>
#include <cstring>
#include <istream>
#include <ostream>

#include "cli/CliError.h"
#include "cli/CliOptions.h"
#include "cli/CliRunContext.h"
#include "cli/CommandEnv.h"
#include "cli/CommandTable.h"
#include "cli/ErrorText.h"
#include "cli/HelpText.h"
#include "text/Text.h"

namespace litomer::cli {

namespace {

// Whether out still takes words; after a failed write, the reason.
bool out_failed(CliStreams& io) {
    return !io.out;
}

// The exit status once the output is flushed: status, or an error when the
// output could not be written. A reader that has gone (a closed pipe, as
// with "| head -1") is a normal end, without a message.
int finish_output(CliStreams& io, int status) {
    io.out.flush();
    if (!out_failed(io)) return status;
    const int error = io.out_error ? io.out_error() : 0;
    if (error == EPIPE) return status;
    io.err << "litomer-cli: cannot write the output: "
           << (error ? std::strerror(error) : "write error") << '\n';
    return kExitError;
}

// The searches, named for a message.
std::string search_names() {
    std::string names;
    for (const Command& c : commands())
        if (c.search) names += (names.empty() ? "" : ", ") + std::string(c.name);
    return names;
}

// Runs each line of io.in as a search; each block of words ends with an empty
// line, also after an error (told on err with the line's number).
int batch(const CliOptions& global, CommandEnv& env) {
    CliStreams& io = env.io();
    // One base for every line, read once.
    OpenBase& base = env.base(global);
    std::string line;
    long long number = 0;
    bool found = false, failed = false;
    for (;;) {
        set_idle(true);
        // A press after the last search's end found no search to stop.
        if (stop_requested()) return kExitInterrupted;
        const bool got = static_cast<bool>(std::getline(io.in, line));
        set_idle(false);
        if (!got) break;
        ++number;
        const std::vector<std::string> words = split_words(line);
        if (words.empty()) continue;
        try {
            CliOptions o = parse_options(words);
            if (o.base || o.batch || o.help || o.version)
                throw CliError("--base, --batch, --help and --version are not for a batch line");
            const Command* command = find_command(o.command);
            if (!command || !command->search)
                throw CliError("a batch line is a search (" + search_names() + ")");
            o.yo = o.yo || global.yo;
            const int status = command->run(o, env);
            if (status == kExitInterrupted) return status;
            found = found || status == kExitFound;
        } catch (const CliError& e) {
            io.err << "litomer-cli: line " << number << ": " << e.what() << '\n';
            failed = true;
        } catch (const Exception& e) {
            io.err << "litomer-cli: line " << number << ": " << error_text(e, &base) << '\n';
            failed = true;
        }
        io.out << '\n';
        io.out.flush();
        if (out_failed(io)) break;  // nobody to answer: the batch is over
    }
    if (io.in.bad()) throw CliError("cannot read the standard input");
    return failed ? kExitError : found ? kExitFound : kExitNothing;
}

int run(const CliOptions& o, const std::string& exe_path, CliStreams& io) {
    if (o.help) {
        io.out << help_text(o.command);
        return kExitFound;
    }
    if (o.version) {
        io.out << "litomer-cli " << LITOMER_VERSION << '\n';
        return kExitFound;
    }
    if (o.batch && !o.command.empty())
        throw CliError(
            "--batch reads its searches from the standard input, not from the command line");
    if (!o.batch && o.command.empty()) throw CliError("no command given (see litomer-cli --help)");
    CommandEnv env(exe_path, io);
    try {
        if (o.batch) return batch(o, env);
        return find_command(o.command)->run(o, env);
    } catch (const EConvertError& e) {
        // A section name that is no number: say where.
        if (!env.opened_base()) throw;
        throw CliError(error_text(e, env.opened_base()));
    }
}

}  // namespace

int run_cli(const std::vector<std::string>& args, const std::string& exe_path, CliStreams io) {
    try {
        const CliOptions options = parse_options(args);
        return finish_output(io, run(options, exe_path, io));
    } catch (const CliError& e) {
        io.err << "litomer-cli: " << e.what() << '\n';
    } catch (const Exception& e) {
        io.err << "litomer-cli: " << error_text(e) << '\n';
    } catch (const std::bad_alloc&) {
        io.err << "litomer-cli: out of memory\n";
    } catch (const std::exception& e) {
        io.err << "litomer-cli: " << e.what() << '\n';
    } catch (...) {
        io.err << "litomer-cli: unexpected error\n";
    }
    finish_output(io, kExitError);
    return kExitError;
}

}  // namespace litomer::cli
