#include "cli/DictionaryCommand.h"

#include <cstring>
#include <ostream>

#include "base/AddFile.h"
#include "cli/BaseCommands.h"
#include "cli/CliError.h"
#include "cli/CliRunContext.h"
#include "cli/OpenBase.h"
#include "cli/Utf8Edge.h"
#include "lexicon/DictionaryLocation.h"
#include "lexicon/HunspellDictionary.h"
#include "text/Text.h"

namespace litomer::cli {

namespace {

lexicon::DictionaryFiles dictionary_files(const CliOptions& o) {
    if (o.dic) return lexicon::dictionary_beside(*o.dic);
    const auto env = lexicon::DictionaryEnvironment::current();
    if (auto found = lexicon::find_dictionary("ru_RU", env)) return *found;
    std::string folders;
    for (const std::string& f : lexicon::dictionary_folders(env))
        folders += (folders.empty() ? "" : ", ") + f;
    throw CliError("no Russian dictionary (ru_RU.aff and ru_RU.dic) in " + folders +
                   "; install the package hunspell-ru or name a .dic with --dic");
}

// A headword the dictionary writes with a capital (Вятка, ЧМ) is a name or an
// abbreviation, which no game takes, even where the grammar, looking case-blind,
// also knows a common noun of the same letters.
bool written_as_name(std::string_view word) {
    const char first = word.empty() ? ' ' : word.front();
    return ansi_lower(first) != first;
}

// Leaves in the lines of a list (Windows-1251, each ended by a line break)
// only the words a game takes: written in lower case and kept by filter;
// returns how many it kept. The kept lines move to the front of the same
// memory, which needs no second copy of the list.
size_t keep_game_lines(const grammar::GrammarFilter& filter, lexicon::PageText& lines) {
    char* const data = lines.block.data();
    const std::string_view all = lines.view();
    size_t count = 0, start = 0, kept = 0;
    while (start < all.size()) {
        const size_t end = all.find('\n', start);
        const std::string_view word = all.substr(start, end - start);
        if (!written_as_name(word) && filter.accepts(word)) {
            std::memmove(data + kept, word.data(), word.size());
            kept += word.size();
            data[kept++] = '\n';
            ++count;
        }
        start = end + 1;
    }
    lines.size = kept;
    return count;
}

void print_words(std::string_view cp1251_lines, std::ostream& out) {
    std::string text;
    size_t start = 0;
    while (start < cp1251_lines.size()) {
        const size_t end = cp1251_lines.find('\n', start);
        append_utf8(cp1251_lines.substr(start, end - start), text);
        text += '\n';
        start = end + 1;
        if (text.size() >= (1u << 16)) {
            out.write(text.data(), static_cast<std::streamsize>(text.size()));
            text.clear();
        }
    }
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

}  // namespace

int run_dictionary(const CliOptions& o, GrammarAccess& grammar,
                   const std::function<std::string()>& base_path, CliStreams& io) {
    // The game's words are headwords: the form a game takes is the one a
    // dictionary lists.
    const bool headwords = o.headwords || o.game;
    const grammar::GrammarFilter filter = grammar.filter(o);
    const lexicon::DictionaryFiles files = dictionary_files(o);
    lexicon::WordList list = lexicon::HunspellDictionary::read_word_list(
        files.aff, files.dic,
        headwords ? lexicon::WordChoice::kHeadwords : lexicon::WordChoice::kForms);
    if (o.game) list.words = keep_game_lines(filter, list.text);
    io.err << "litomer-cli: " << files.dic << ": " << list.words
           << (o.game      ? " headwords a word game takes"
               : headwords ? " headwords"
                           : " words");
    if (list.left_out > 0) io.err << ", " << list.left_out << " left out (not in Windows-1251)";
    if (list.bad_entries > 0)
        io.err << ", " << list.bad_entries << " unreadable entries passed over";
    io.err << "\n";
    if (o.print) {
        print_words(list.text.view(), io.out);
        return list.words > 0 ? kExitFound : kExitNothing;
    }
    OpenBase base(base_path());
    // The import reads the list's own memory and gives it back as it goes.
    AddFileText text = AddFileText::adopt_cp1251_text(std::move(list.text.block), list.text.size);
    CliRunContext ctx;
    const AddReport r = import_words(
        base, std::move(text), ctx, io.err_is_terminal ? ImportProgress::bar : ImportProgress::count, io.err);
    io.err << "litomer-cli: " << (r.stopped ? "stopped after " : "read ") << r.lines
           << " words: " << r.added << " added, " << (r.lines - r.added - r.refused)
           << " already there, " << r.refused << " not storable\n";
    if (r.stopped) return kExitInterrupted;
    return r.added > 0 ? kExitFound : kExitNothing;
}

}  // namespace litomer::cli
