/*
 * Answers grammar questions from one dictionary, which the search filter and the grammar command
 * both reach through GrammarAccess::dictionary(). It is opened on first need, so a search without
 * --game or --tag does not touch its file. Words from the terminal are turned from UTF-8 to
 * Windows-1251 for the lookup, and lemmas are turned back for output.
 */
#include "cli/GrammarCommands.h"

#include <algorithm>
#include <istream>
#include <ostream>

#include "cli/CliError.h"
#include "cli/Utf8Edge.h"
#include "grammar/GrammarError.h"
#include "grammar/GrammarLocation.h"

namespace litomer::cli {

const grammar::Dictionary& GrammarAccess::dictionary() {
    if (!dictionary_) {
        // When opening fails, dictionary_ stays null, so a later call tries again.
        try {
            dictionary_ = std::make_unique<grammar::Dictionary>(
                grammar::Dictionary::open(grammar::grammar_file_for(exe_path_)));
        } catch (const grammar::GrammarError& e) {
            throw CliError(std::string("no grammar dictionary: ") + e.what());
        }
    }
    return *dictionary_;
}

grammar::GrammarFilter GrammarAccess::filter(const CliOptions& options) {
    // This test stands before dictionary() so that a search without grammar works where no grammar
    // file is installed.
    if (!options.game && options.tags.empty()) return {};
    const grammar::Dictionary& d = dictionary();
    std::vector<grammar::GrammemeSet> sets;
    try {
        for (const std::string& t : options.tags) sets.push_back(grammar::parse_grammemes(d, t));
        return grammar::GrammarFilter(d, options.game, std::move(sets));
    } catch (const grammar::GrammarError& e) {
        throw CliError(std::string("--tag: ") + e.what());
    }
}

void keep_words(const grammar::GrammarFilter& filter, WordList& words) {
    if (!filter.active()) return;
    words.keep_if(0, [&filter](std::string_view w) { return filter.accepts(w); });
}

namespace {

// Writes the parses of one UTF-8 word; whether it had one.
bool write_parses(const grammar::Dictionary& d, const std::string& word, std::ostream& out) {
    std::string cp1251;
    std::vector<grammar::Parse> parses;
    // A word that from_utf8() refuses is not an error: it has no parse and gets the "-" line.
    if (!word.empty() && from_utf8(word, cp1251)) parses = d.parses(cp1251);
    if (parses.empty()) {
        out << word << "\t-\n";
        return false;
    }
    for (const grammar::Parse& p : parses)
        out << word << '\t' << to_utf8(p.lemma) << '\t' << d.tag_text(p.tag) << '\n';
    return true;
}

// Dropping a final carriage return lets lists with Windows line ends be read.
std::string trim_line(std::string line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
        line.pop_back();
    size_t start = line.find_first_not_of(" \t");
    return start == std::string::npos ? std::string() : line.substr(start);
}

}  // namespace

int run_grammar(const CliOptions& options, GrammarAccess& grammar, std::istream& in,
                std::ostream& out) {
    const grammar::Dictionary& d = grammar.dictionary();
    bool found = false;
    if (!options.operands.empty()) {
        // write_parses() stands first in the "or": the other way round, the words after the first
        // one found would not be printed.
        for (const std::string& w : options.operands) found = write_parses(d, w, out) || found;
    } else {
        for (std::string line; std::getline(in, line);) {
            const std::string word = trim_line(line);
            if (!word.empty()) found = write_parses(d, word, out) || found;
        }
        // The loop ends both at the end of the input and on a read error; bad() tells the second.
        if (in.bad()) throw CliError("cannot read the standard input");
    }
    return found ? kExitFound : kExitNothing;
}

}  // namespace litomer::cli
