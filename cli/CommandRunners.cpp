/*
 * Connects the parsed command line to the code that does the work and turns each result into an
 * exit status. Searches collect their words in the room kept by CommandEnv, filter them and write
 * them out as UTF-8 in large blocks; the other commands hand their options, base or streams on.
 * Errors are not caught here but pass to the caller.
 */
#include "cli/CommandRunners.h"

#include <istream>
#include <iterator>
#include <ostream>
#include <vector>

#include "base/AddFile.h"
#include "cli/BaseCommands.h"
#include "cli/CliError.h"
#include "cli/CliOptions.h"
#include "cli/CliRunContext.h"
#include "cli/CommandEnv.h"
#include "cli/DictionaryCommand.h"
#include "cli/GrammarCommands.h"
#include "cli/PhraseCommand.h"
#include "cli/SearchCommands.h"
#include "cli/Utf8Edge.h"

namespace litomer::cli {

namespace {

// The words in UTF-8, a line each, converted into one buffer that is
// written whenever it is nearly full: a buffer larger than the output's own,
// so that it goes out without a copy there.
void write_words(const WordList& words, std::ostream& out) {
    // 256 KiB, of which the first used bytes are waiting to be written.
    std::vector<char> buffer(size_t{1} << 18);
    size_t used = 0;
    auto flush = [&] {
        out.write(buffer.data(), static_cast<std::streamsize>(used));
        used = 0;
    };
    for (const std::string_view w : words) {
        const size_t room = utf8_room(w.size()) + 1;  // and the line break
        // The room is checked before converting, because put_utf8 gets only a pointer and no size.
        // A word too long even for the empty buffer makes it grow, which is done after the flush,
        // when nothing in it is still needed.
        if (buffer.size() - used < room) {
            flush();
            if (buffer.size() < room) buffer.resize(room);
        }
        char* end = put_utf8(w, buffer.data() + used);
        *end++ = '\n';
        used = static_cast<size_t>(end - buffer.data());
    }
    // Writes the last, partly filled buffer.
    flush();
}

// All of in; CliError when it cannot be read.
std::string read_all(std::istream& in) {
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) throw CliError("cannot read the standard input");
    return text;
}

}  // namespace

// The filter is built before the search runs, so a grammar option it rejects costs no search. A
// stopped search prints none of the words it had found.
int run_search_command(const CliOptions& o, CommandEnv& env) {
    CliStreams& io = env.io();
    OpenBase& base = env.base(o);
    const grammar::GrammarFilter filter = env.grammar().filter(o);
    if (o.command == "phrase") return run_phrase(o, base, filter, io);
    CliRunContext ctx;
    WordList& words = env.room();
    // The room is shared by the searches of a batch, so words of the previous one must go first.
    words.clear();
    base.words().make_room_for_words(words);
    if (!run_search(o, base, ctx, words)) {
        io.err << "litomer-cli: stopped\n";
        return kExitInterrupted;
    }
    keep_words(filter, words);
    write_words(words, io.out);
    // Judged after filtering: a search whose words were all dropped by the filter counts as
    // nothing found.
    return words.empty() ? kExitNothing : kExitFound;
}

// One refused word makes the status an error even when others were added, and those stay added. If
// every word was already stored, the status is kExitNothing.
int run_add_command(const CliOptions& o, CommandEnv& env) {
    const AddReport r = add_words(env.base(o), o.operands, env.io().err);
    if (r.refused > 0) return kExitError;
    return r.added > 0 ? kExitFound : kExitNothing;
}

int run_import_command(const CliOptions& o, CommandEnv& env) {
    CliStreams& io = env.io();
    OpenBase& base = env.base(o);
    const std::string& list = o.operands.at(0);
    AddFileText file = list == "-" ? AddFileText::from_text(read_all(io.in)) : AddFileText(list);
    CliRunContext ctx;
    const AddReport r =
        import_words(base, std::move(file), ctx,
                     io.err_is_terminal ? ImportProgress::bar : ImportProgress::count, io.err);
    // The words already there are what remains: 10 lines with 3 added and 1 refused give 6. Unlike
    // in add, refused lines do not change the exit status.
    io.err << "litomer-cli: " << (r.stopped ? "stopped after " : "read ") << r.lines
           << " lines: " << r.added << " added, " << (r.lines - r.added - r.refused)
           << " already there, " << r.refused << " not storable\n";
    if (r.stopped) return kExitInterrupted;
    return r.added > 0 ? kExitFound : kExitNothing;
}

int run_stats_command(const CliOptions& o, CommandEnv& env) {
    return write_stats(env.base(o), env.io().out) > 0 ? kExitFound : kExitNothing;
}

int run_grammar_command(const CliOptions& o, CommandEnv& env) {
    return run_grammar(o, env.grammar(), env.io().in, env.io().out);
}

// The base path is passed as a function because printing the words returns before it is needed; it
// is worked out only when a base is to be filled.
int run_dictionary_command(const CliOptions& o, CommandEnv& env) {
    return run_dictionary(
        o, env.grammar(), [&] { return env.base_path(o); }, env.io());
}

}  // namespace litomer::cli
