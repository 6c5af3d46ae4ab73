#include "cli/CliMain.h"

#include <cerrno>
#include <cstring>
#include <istream>
#include <iterator>
#include <ostream>

#include "base/AddFile.h"
#include "base/BaseLocation.h"
#include "base/Block.h"
#include "cli/BaseCommands.h"
#include "cli/CliError.h"
#include "cli/CliOptions.h"
#include "cli/CliRunContext.h"
#include "cli/DictionaryCommand.h"
#include "cli/GrammarCommands.h"
#include "cli/HelpText.h"
#include "cli/OpenBase.h"
#include "cli/PhraseCommand.h"
#include "cli/SearchCommands.h"
#include "cli/Utf8Edge.h"
#include "text/Text.h"

namespace litomer::cli {

namespace {

// An error's one line: a failed write of the base says why, a section name
// that is no bucket's says where it is.
std::string error_text(const Exception& e, OpenBase* base = nullptr) {
    const auto* write = dynamic_cast<const EIniFileException*>(&e);
    if (write && !write->reason().empty()) return std::string(e.what()) + ": " + write->reason();
    if (base && dynamic_cast<const EConvertError*>(&e) && base->word_base().has_bad_section())
        return base->path() + ": the section [" + to_utf8(base->word_base().bad_section()) +
               "] has no word length before \"_\": " + e.what();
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

// All of in; CliError when it cannot be read.
std::string read_all(std::istream& in) {
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) throw CliError("cannot read the standard input");
    return text;
}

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

// Runs one search and writes its words (those the grammar options keep); the
// exit status. words is working room, kept from search to search in a batch.
int search(const CliOptions& options, OpenBase& base, GrammarAccess& grammar, CliStreams& io,
           std::vector<std::string>& words) {
    const grammar::GrammarFilter filter = grammar.filter(options);
    if (options.command == "phrase") return run_phrase(options, base, filter, io);
    CliRunContext ctx;
    words.clear();
    make_room(words, base);
    if (!run_search(options, base, ctx, words)) {
        io.err << "litomer-cli: stopped\n";
        return kExitInterrupted;
    }
    keep_words(filter, words);
    write_words(words, io.out);
    return words.empty() ? kExitNothing : kExitFound;
}

// Runs each line of io.in as a search; each block of words ends with an empty
// line, also after an error (told on err with the line's number).
int batch(const CliOptions& global, OpenBase& base, GrammarAccess& grammar, CliStreams& io) {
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
            if (o.base || o.batch || o.help || o.version)
                throw CliError("--base, --batch, --help and --version are not for a batch line");
            if (!is_search_command(o.command))
                throw CliError(
                    "a batch line is a search (anagram, letters, mask, query, from, phrase)");
            o.yo = o.yo || global.yo;
            const int status = search(o, base, grammar, io, room);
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

int run_command(const CliOptions& o, OpenBase& base, GrammarAccess& grammar, CliStreams& io);

int run(const CliOptions& o, const std::string& exe_path, CliStreams& io) {
    if (o.help) {
        io.out << help_text(o.command);
        return kExitFound;
    }
    if (o.version) {
        io.out << "litomer-cli " << LITOMER_VERSION << '\n';
        return kExitFound;
    }
    GrammarAccess grammar(exe_path);
    // The grammar of words needs no word base.
    if (o.command == "grammar" && !o.batch) return run_grammar(o, grammar, io.in, io.out);
    // The dictionary's words may go to standard output without any base.
    if (o.command == "dictionary" && !o.batch)
        return run_dictionary(
            o, grammar, [&] { return o.base ? *o.base : locate_base(exe_path); }, io);
    OpenBase base(o.base ? *o.base : locate_base(exe_path));
    try {
        return run_command(o, base, grammar, io);
    } catch (const EConvertError& e) {
        throw CliError(error_text(e, &base));
    }
}

int run_command(const CliOptions& o, OpenBase& base, GrammarAccess& grammar, CliStreams& io) {
    if (o.batch) {
        if (!o.command.empty())
            throw CliError(
                "--batch reads its searches from the standard input, not from the command line");
        return batch(o, base, grammar, io);
    }
    if (o.command.empty()) throw CliError("no command given (see litomer-cli --help)");
    if (is_search_command(o.command)) {
        std::vector<std::string> words;
        return search(o, base, grammar, io, words);
    }
    if (o.command == "stats") return write_stats(base, io.out) > 0 ? kExitFound : kExitNothing;
    if (o.command == "add") {
        const AddReport r = add_words(base, o.operands, io.err);
        if (r.refused > 0) return kExitError;
        return r.added > 0 ? kExitFound : kExitNothing;
    }
    // import: "-" is the standard input
    const std::string& list = o.operands.at(0);
    AddFileText file = list == "-" ? AddFileText::from_text(read_all(io.in)) : AddFileText(list);
    CliRunContext ctx;
    AddReport r;
    try {
        r = import_words(base, std::move(file), ctx,
                         io.err_is_terminal ? ImportProgress::bar : ImportProgress::count, io.err);
    } catch (const EIniFileException& e) {
        throw CliError(error_text(e) +
                       "; the import stopped there: the words it wrote before stay in the base, "
                       "the rest of the list was not added");
    }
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
