#include "cli/CliMain.h"

#include <istream>
#include <ostream>

#include "base/BaseLocation.h"
#include "base/Block.h"
#include "cli/BaseCommands.h"
#include "cli/CliError.h"
#include "cli/CliOptions.h"
#include "cli/CliRunContext.h"
#include "cli/HelpText.h"
#include "cli/OpenBase.h"
#include "cli/SearchCommands.h"
#include "cli/Utf8Edge.h"
#include "text/Text.h"

namespace litomer::cli {

namespace {

// An error's one line: a failed write of the base says why.
std::string error_text(const Exception& e) {
    const auto* write = dynamic_cast<const EIniFileException*>(&e);
    if (write && !write->reason().empty()) return std::string(e.what()) + ": " + write->reason();
    return e.what();
}

void write_words(const std::vector<std::string>& words, std::ostream& out) {
    std::string text;
    for (const std::string& w : words) {
        append_utf8(w, text);
        text += '\n';
        if (text.size() >= (1u << 16)) {
            out.write(text.data(), static_cast<std::streamsize>(text.size()));
            text.clear();
        }
    }
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// Room in words for as many words as the base has lines, taken at once and
// backed by large pages where the system offers them: grown step by step, a
// large answer (a quarter of a million words) cost more page faults than its
// search. Pages no answer reaches are never touched.
void make_room(std::vector<std::string>& words, OpenBase& base) {
    const size_t lines = base.words().ini().line_count();
    if (words.capacity() >= lines) return;
    words.reserve(lines);
    prefer_huge_pages(words.data(), words.capacity() * sizeof(std::string));
}

// Runs one search and writes its words; the exit status. words is working
// room, kept from search to search in a batch.
int search(const CliOptions& options, OpenBase& base, CliStreams& io,
           std::vector<std::string>& words) {
    CliRunContext ctx;
    words.clear();
    make_room(words, base);
    if (!run_search(options, base, ctx, words)) {
        io.err << "litomer-cli: stopped\n";
        return kExitInterrupted;
    }
    write_words(words, io.out);
    return words.empty() ? kExitNothing : kExitFound;
}

// Runs each line of io.in as a search; each block of words ends with an empty
// line, also after an error (told on err with the line's number).
int batch(const CliOptions& global, OpenBase& base, CliStreams& io) {
    std::string line;
    long long number = 0;
    bool found = false, failed = false;
    std::vector<std::string> room;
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
            if (o.base || o.batch || o.help)
                throw CliError("--base, --batch and --help are not for a batch line");
            if (!is_search_command(o.command))
                throw CliError("a batch line is a search (anagram, letters, mask, query, from)");
            o.yo = o.yo || global.yo;
            const int status = search(o, base, io, room);
            if (status == kExitInterrupted) return status;
            found = found || status == kExitFound;
        } catch (const CliError& e) {
            io.err << "litomer-cli: line " << number << ": " << e.what() << '\n';
            failed = true;
        } catch (const Exception& e) {
            io.err << "litomer-cli: line " << number << ": " << error_text(e) << '\n';
            failed = true;
        }
        io.out << '\n';
        io.out.flush();
    }
    if (io.in.bad()) throw CliError("cannot read the standard input");
    return failed ? kExitError : found ? kExitFound : kExitNothing;
}

int run(const CliOptions& o, const std::string& exe_path, CliStreams& io) {
    if (o.help) {
        io.out << help_text(o.command);
        return kExitFound;
    }
    OpenBase base(o.base ? *o.base : locate_base(exe_path));
    if (o.batch) {
        if (!o.command.empty())
            throw CliError(
                "--batch reads its searches from the standard input, not from the command line");
        return batch(o, base, io);
    }
    if (o.command.empty()) throw CliError("no command given (see litomer-cli --help)");
    if (is_search_command(o.command)) {
        std::vector<std::string> words;
        return search(o, base, io, words);
    }
    if (o.command == "stats") return write_stats(base, io.out) > 0 ? kExitFound : kExitNothing;
    if (o.command == "add") {
        const AddReport r = add_words(base, o.operands, io.err);
        if (r.refused > 0) return kExitError;
        return r.added > 0 ? kExitFound : kExitNothing;
    }
    // import
    CliRunContext ctx;
    const AddReport r =
        import_words(base, o.operands.at(0), ctx,
                     io.err_is_terminal ? ImportProgress::bar : ImportProgress::count, io.err);
    io.err << "litomer-cli: " << (r.stopped ? "stopped after " : "read ") << r.lines
           << " lines: " << r.added << " added, " << (r.lines - r.added - r.refused)
           << " already there, " << r.refused << " not storable\n";
    if (r.stopped) return kExitInterrupted;
    return r.added > 0 ? kExitFound : kExitNothing;
}

}  // namespace

int run_cli(const std::vector<std::string>& args, const std::string& exe_path, CliStreams io) {
    try {
        const CliOptions options = parse_options(args);
        const int status = run(options, exe_path, io);
        io.out.flush();
        return status;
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
    io.out.flush();
    return kExitError;
}

}  // namespace litomer::cli
