#include "cli/SearchCommands.h"

#include <algorithm>

#include "cli/CliError.h"
#include "cli/QueryOptions.h"
#include "cli/Utf8Edge.h"
#include "query/QueryEngine.h"
#include "search/IncompleteWordSearch.h"
#include "search/KnownLettersSearch.h"
#include "search/PatternSearch.h"
#include "search/TileRack.h"
#include "search/TileSearch.h"
#include "search/WordPattern.h"
#include "text/Text.h"

namespace litomer::cli {

namespace {

constexpr char kBlank = '?';

// The operand as Windows-1251 text, trimmed; CliError when nothing is left.
std::string letters_operand(const CliOptions& o) {
    const std::string text = Trim(from_utf8_or_fail(o.operands.at(0), "the " + o.command));
    if (text.empty()) throw CliError("the " + o.command + " command needs letters");
    return text;
}

// The letters without the blanks, and the number of blanks.
std::string split_blanks(const std::string& text, int& blanks) {
    std::string letters;
    blanks = 0;
    for (char c : text) {
        if (c == kBlank) {
            ++blanks;
        } else {
            letters += c;
        }
    }
    return letters;
}

bool anagram(const CliOptions& o, OpenBase& b, RunContext& ctx, WordList& out) {
    const std::string text = letters_operand(o);
    int blanks = 0;
    const std::string letters = split_blanks(text, blanks);
    WordBase& base = b.words();
    if (blanks == 0 && !o.yo) {
        base.find_anagrams(text, out);
        return true;
    }
    return search_anagram_tiles(base, TileRack(letters, blanks, o.yo), ctx, out);
}

bool known_letters(const CliOptions& o, OpenBase& b, RunContext& ctx, WordList& out) {
    const std::string text = letters_operand(o);
    WordBase& base = b.words();
    const int n = static_cast<int>(text.size());
    if (o.yo) return search_known_letters_yo(base, text, n, base.longest_length(), ctx, out);
    return search_known_letters(base, AnsiUpperCase(text), n, base.longest_length(), ctx, out);
}

bool from_letters(const CliOptions& o, OpenBase& b, RunContext& ctx, WordList& out) {
    int blanks = 0;
    const std::string letters = split_blanks(letters_operand(o), blanks);
    WordBase& base = b.words();
    return search_from_letters(base, TileRack(letters, blanks, o.yo), o.min.value_or(1), ctx, out);
}

bool mask(const CliOptions& o, OpenBase& b, RunContext& ctx, WordList& out) {
    const std::string pattern = from_utf8_or_fail(o.operands.at(0), "the pattern");
    char unknown = '+';
    if (o.unknown) {
        const std::string u = from_utf8_or_fail(*o.unknown, "--unknown");
        if (u.size() != 1)
            throw CliError("--unknown takes one character, not \"" + *o.unknown + "\"");
        unknown = u[0];
    }
    const std::string excluded = o.exclude ? from_utf8_or_fail(*o.exclude, "--exclude") : "";
    // Read first: it says what is wrong with the pattern.
    const WordPattern rich(pattern, unknown, o.yo);
    WordBase& base = b.words();
    if (rich.has_run()) base.ini().index_all();  // words of every length from its least on
    if (rich.plain() && pattern.find(unknown) == std::string::npos) {
        // No unknown letter: the pattern is a whole word, whose anagrams are
        // listed as the window lists them (excluded letters play no part),
        // with --yo as the anagram search takes it.
        if (!o.yo) {
            base.find_anagrams(pattern, out);
            return true;
        }
        return search_anagram_tiles(base, TileRack(Trim(pattern), 0, true), ctx, out);
    }
    if (rich.plain() && !o.yo) {
        IncompleteWordQuery query;
        query.pattern = pattern;
        query.unknown = unknown;
        query.excluded = AnsiUpperCase(excluded);
        query.use_excluded = o.exclude.has_value();
        return search_incomplete_word(base, query, ctx, out);
    }
    PatternQuery query;
    query.excluded = excluded;
    query.yo_as_e = o.yo;
    query.longest = base.longest_length();
    return search_pattern(base, rich, query, ctx, out);
}

bool query(const CliOptions& o, OpenBase& b, RunContext& ctx, WordList& out) {
    const QueryCriteria criteria = read_query_criteria(o.lengths, o.positions, o.counts);
    if (!criteria.switches.any())
        throw CliError("the query needs at least one --length, --pos or --count");
    WordBase& base = b.words();
    const QueryPlan plan = plan_query(criteria.switches, criteria.lists, base.longest_length());
    if (plan.error == 3)
        throw CliError("no word of the base can be that long: the longest has " +
                       std::to_string(base.longest_length()) + " letters");
    if (!plan.runnable()) throw CliError("the query has an empty criteria list");
    // The keys of the lengths it scans are indexed at once, on several cores.
    base.ini().index_lengths(lengths_scanned(plan));
    return run_query(base, plan, ctx, out);
}

}  // namespace

bool run_search(const CliOptions& options, OpenBase& base, RunContext& ctx, WordList& results) {
    const std::string& c = options.command;
    // These read the keys of every length: indexed at once, on several cores,
    // rather than a length at a time as the search comes to it (so does a
    // pattern with a run: see mask).
    if (c == "letters" || c == "from") base.words().ini().index_all();
    if (c == "anagram") return anagram(options, base, ctx, results);
    if (c == "letters") return known_letters(options, base, ctx, results);
    if (c == "from") return from_letters(options, base, ctx, results);
    if (c == "mask") return mask(options, base, ctx, results);
    if (c == "query") return query(options, base, ctx, results);
    throw CliError("the " + c + " command is no search");
}

}  // namespace litomer::cli
