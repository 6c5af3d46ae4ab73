/*
 * Times a grammar dictionary and returns the results as rows that each carry a target and whether
 * it was met. Opening is timed on throwaway copies; one more copy then stays open and serves the
 * word lookups, the game rule and the cross-check of that rule. Resident memory is read just
 * before that copy is opened and right after the lookups, so nothing the later searches allocate
 * is charged to the dictionary, although its row comes last. Medians are used throughout, so a
 * single slow run does not decide a row.
 */
#include "bench/GrammarBench.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "grammar/Dictionary.h"
#include "grammar/GrammarFilter.h"
#include "search/KnownLettersSearch.h"
#include "search/RunContext.h"
#include "text/Text.h"

namespace litomer::bench {

namespace {

using Clock = std::chrono::steady_clock;
using namespace litomer::literals;

double ms_since(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// Takes its own copy, so the caller's values keep their order. v must hold at least one value. For
// an even count this is the upper of the two middle ones: of 6 values, index 3, the fourth
// smallest.
double median_of(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The number follows the six characters of "VmRSS:"; atol skips the blanks before it and stops at
// the unit. Gives 0 when no such line is found.
long rss_now_kib() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

// A run that is never stopped and shows nothing.
class QuietRun : public RunContext {
  public:
    void pump() override {}
    bool running() const override { return true; }
    void progress(const std::string&) override {}
};

// f may use up to three conversions, all for doubles; arguments it does not use are ignored. Text
// beyond 159 characters is cut off.
std::string format(const char* f, double a, double b = 0, double c = 0) {
    char buf[160];
    std::snprintf(buf, sizeof buf, f, a, b, c);
    return buf;
}

}  // namespace

std::vector<GrammarRow> grammar_rows(const std::string& grammar_file, const std::string& list,
                                     WordBase& base, int reps) {
    std::vector<GrammarRow> rows;
    std::vector<double> opens;
    // At least five openings even when reps is smaller. Each d is destroyed after its time is
    // taken, so closing is not counted.
    for (int r = 0; r < std::max(reps, 5); ++r) {
        const auto t0 = Clock::now();
        const grammar::Dictionary d = grammar::Dictionary::open(grammar_file);
        opens.push_back(ms_since(t0));
    }
    GrammarRow open{"grammar: opening the dictionary (map and check it whole)"};
    open.ours = median_of(opens);
    open.target = "<= 20 ms";
    open.met = open.ours <= 20;
    open.note = "median of " + std::to_string(opens.size());
    rows.push_back(open);

    std::vector<std::string> words;
    {
        std::ifstream in(list, std::ios::binary);
        for (std::string line; std::getline(in, line);) {
            // getline leaves the carriage return of a CRLF list on the word, which would make it a
            // different word to look up.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            words.push_back(AnsiUpperCase(line));
        }
    }
    // The timings are written in place, so that their 11 MB are resident
    // before the memory is taken and do not count as the dictionary's.
    std::vector<double> ns(words.size(), 0.0);
    const long rss_before = rss_now_kib();
    const grammar::Dictionary d = grammar::Dictionary::open(grammar_file);
    size_t with_parse = 0, parses = 0;
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        const auto t0 = Clock::now();
        const std::vector<grammar::Parse> p = d.parses(w);
        // Milliseconds to nanoseconds: 0.0015 ms is kept as 1500 and shown below as 1.5 µs.
        // Building p is inside the time, freeing it is not.
        ns[i] = ms_since(t0) * 1e6;
        with_parse += !p.empty();
        parses += p.size();
    }
    // Taken before the median, whose sorted copy of the timings would count.
    const long rss_after = rss_now_kib();
    GrammarRow lookup{"grammar: a word's parses (median over the list)"};
    lookup.ours = median_of(ns) / 1000.0;
    lookup.unit = "µs";
    lookup.target = "<= 2 µs";
    lookup.met = lookup.ours <= 2;
    lookup.note = std::to_string(with_parse) + " of " + std::to_string(words.size()) +
                  " words with a parse, " + std::to_string(parses) +
                  " parses; lemmas built; in list order";
    rows.push_back(lookup);

    // Known letters "ая" as litomer-cli runs it: the search, then the game rule
    // over its words.
    const grammar::GrammarFilter game(d, true, {});
    const std::string letters = AnsiUpperCase("ая"_w);
    std::vector<double> plain, with_game, rule_alone;
    size_t found = 0, kept = 0;
    for (int r = 0; r < reps; ++r) {
        // Both kinds run in each round, so a drift in the machine's speed touches both medians
        // alike.
        for (bool filtered : {false, true}) {
            QuietRun ctx;
            WordList out;
            const auto t0 = Clock::now();
            search_known_letters(base, letters, static_cast<int>(letters.size()),
                                 base.longest_length(), ctx, out);
            if (filtered) {
                // This inner clock runs within the one from t0: a search of 40 ms and a rule of 10
                // ms give about 50 in with_game and 10 in rule_alone.
                const auto r0 = Clock::now();
                out.keep_if(0, [&game](std::string_view w) { return game.accepts(w); });
                rule_alone.push_back(ms_since(r0));
            }
            (filtered ? with_game : plain).push_back(ms_since(t0));
            (filtered ? kept : found) = out.size();
        }
    }
    // How many of the words the game-word set let through to a lookup, and
    // the rule over the same words by lookups alone, as it ran without the set.
    size_t let_through = 0;
    std::vector<double> lookups_alone;
    {
        // Searched again, untimed, because the loops below need the list before the rule removed
        // words from it.
        QuietRun ctx;
        WordList out;
        search_known_letters(base, letters, static_cast<int>(letters.size()), base.longest_length(),
                             ctx, out);
        for (const std::string_view w : out) let_through += d.may_be_game_word(w);
        // The tags are judged once, outside the clock, so the timed lookups pay only an array read
        // per tag.
        std::vector<unsigned char> game_tags(d.tag_count());
        for (uint32_t t = 0; t < d.tag_count(); ++t) game_tags[t] = grammar::game_tag(d, t);
        for (int r = 0; r < reps; ++r) {
            size_t n = 0;
            const auto t0 = Clock::now();
            for (const std::string_view w : out)
                n += d.any_tag(w, [&game_tags](uint32_t tag) { return game_tags[tag] != 0; });
            lookups_alone.push_back(ms_since(t0));
            // Both ways must keep the same number of words. A difference is only reported; the
            // rows are still returned.
            if (n != kept)
                std::fprintf(stderr, "litomer_bench: the rule by lookups kept %zu words, not %zu\n",
                             n, kept);
        }
    }
    GrammarRow known{"grammar: known letters \"ая\" with the game rule"};
    known.ours = median_of(with_game);
    known.peer = median_of(plain);
    known.target = "<= 1.5 x the search without it";
    // With 40 ms for the plain search, up to 60 ms passes.
    known.met = known.ours <= 1.5 * known.peer;
    known.note = std::to_string(kept) + " of " + std::to_string(found) + " words kept (" +
                 std::to_string(let_through) + " looked up past the game-word set); the rule " +
                 format("%.1f ms", median_of(rule_alone)) + " of it (by lookups alone " +
                 format("%.1f ms", median_of(lookups_alone)) +
                 "); peer = the same search without the rule";
    rows.push_back(known);

    GrammarRow memory{"grammar: memory of the dictionary after a lookup of every word"};
    memory.unit = "MiB";
    // KiB to MiB: a growth of 12288 gives 12. The difference is signed, so a shrinking process
    // gives a negative figure.
    memory.ours = static_cast<double>(rss_after - rss_before) / 1024.0;
    memory.target = "<= 15 MiB";
    memory.met = memory.ours <= 15;
    memory.note = format("resident growth; the file is %.1f MiB, mapped",
                         static_cast<double>(d.file_size()) / (1024.0 * 1024.0));
    rows.push_back(memory);
    return rows;
}

}  // namespace litomer::bench
