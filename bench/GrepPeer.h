// The peer of each search: GNU grep over the plain word list, as a user would
// run it in a shell with LC_ALL=C on the Windows-1251 bytes of the list.
//
// Litomer compares letters case-blind (it stores words upper-cased and shows
// them lower-cased); under LC_ALL=C grep's -i knows only ASCII, so every
// letter becomes an explicit two-case class such as [Пп].
#pragma once

#include <string>
#include <vector>

namespace litomer::bench {

// One letter as a class that matches it in either case ("[Пп]"), or the
// letter alone when it has no other case.
std::string either_case(char c);

// grep -P: the words of exactly the letters of letters (an anagram), as a
// word of that length holding each letter at least as often as typed.
std::string anagram_regex(const std::string& letters);
// grep -P: the words holding each of letters at least as often as typed.
std::string known_letters_regex(const std::string& letters);
// grep -x (basic regex): the words that fit pattern, unknown standing for any
// letter; with excluded letters the unknown positions exclude them.
std::string pattern_regex(const std::string& pattern, char unknown, const std::string& excluded);

// One position entry of a query: the group's first occurrence starts at a
// position from..to (counted from 1), or, with from 0, the word ends with it.
struct PositionEntry {
    int from = 1, to = 1;
    std::string group;
};
// One count entry: the group occurs (overlaps counted) from..to times.
struct CountEntry {
    int from = 0, to = 0;
    std::string group;
};
// grep -P: the words with a length in min_length..max_length that meet every
// position and count entry.
std::string query_regex(int min_length, int max_length, const std::vector<PositionEntry>& positions,
                        const std::vector<CountEntry>& counts);

// What one run of a peer gave.
struct PeerRun {
    double ms = 0;       // from the start of the process to its end, output read
    std::string output;  // what it wrote on standard output (empty when discarded)
    int exit_code = -1;
};
// Runs argv (argv[0] looked up on PATH) with LC_ALL=C; standard output is
// read whole, or sent to /dev/null when discard is set.
PeerRun run_peer(const std::vector<std::string>& argv, bool discard = false);

// The lines of text, lower-cased by the Windows-1251 rules, sorted, without
// duplicates: a grep result in the form Litomer shows its words.
std::vector<std::string> folded_lines(const std::string& text);

}  // namespace litomer::bench
