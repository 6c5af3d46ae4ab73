// The query search: words that meet the switched-on criteria of length,
// position of a letter group and number of occurrences of a letter group.
//
// A query is planned once from a snapshot of the three switches and the
// criteria lists taken when it starts (changes made to the lists during the
// run do not reach it), then run over the word base. Nothing here shows
// anything: the plan says which message boxes and which error code the
// handler must show, the run reports through the RunContext.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/WordBase.h"
#include "query/CriteriaLists.h"
#include "search/RunContext.h"
#include "search/TileRack.h"
#include "text/WordList.h"

namespace litomer {

struct QuerySwitches {
    bool length = false;
    bool position = false;
    bool count = false;
    bool any() const { return length || position || count; }
};

// One entry of the position or count list as the query applies it.
struct QueryEntry {
    int from = 0;
    int to = 0;               // not read for a position entry with from 0
    std::string group;        // lower-cased
    std::string group_upper;  // upper-cased
};

// Reads the entry whose "от" line is lines[at]: the lower bound between "от "
// and the first " =", the group after the first "= " (lower-cased); when
// read_to, the upper bound from lines[at + 1] between "до " and its first " =".
// Blanks around the numbers do not count. Raises EConvertError for a bound
// that is no number (a missing "до" line reads as the empty text).
QueryEntry read_entry(const std::vector<std::string>& lines, size_t at, bool read_to);

// The entries of a list: one for each line whose first character is the "о"
// of "от" (0xEE), in list order. Position lists: the upper bound is read only
// for a lower bound of 1 or more.
std::vector<QueryEntry> read_entries(const std::vector<std::string>& lines, bool position_list);

// Occurrences of group in word, both upper-cased (Windows-1251); occurrences
// may overlap: "аа" occurs twice in "ааа".
int count_occurrences(std::string_view word, std::string_view group_upper);
// Position (from 1) of the first occurrence of group in word, 0 when none or
// when group is empty. Exact bytes.
int first_position(std::string_view word, std::string_view group);

// "(" a "/" b ")" p "% >>" r and "(" L "/" h ")100% >>" r.
std::string query_key_progress(long long a, long long b, long long p, long long r);
std::string query_length_progress(long long length, long long highest, long long r);
// "Ошибка(" code ")".
std::string error_text(int code);

struct QueryPlan {
    QuerySwitches switches;
    // Message boxes to show, in this order, before the run would begin.
    std::vector<std::string> messages;
    // 0, or the code the handler writes as error_text(code) on the error
    // panel: 2 a checked criterion with an empty list, 3 no length can meet
    // the query. With an error the query does not scan; the handler ends the
    // run (the empty result is presented).
    int error = 0;
    bool runnable() const { return error == 0; }

    int lowest = 0;
    int highest = 0;
    // Distinct upper-case characters every key must hold (position letters,
    // then count letters, of the switched-on criteria); used only when the
    // position or count switch is on.
    std::string required_letters;
    std::vector<char> length_listed;  // by length, when the length switch is on
    std::vector<QueryEntry> position_entries;
    std::vector<QueryEntry> count_entries;
    // When set, a word must also be made only of these tiles, each used at
    // most once (TileRack::fits). The caller sets it after planning; it may
    // be set alone, with no switch on. Lengths above the rack's size and
    // length 0 are then not scanned.
    std::optional<TileRack> from_letters;
};

// Plans the query from the switches and the lists, as they are now. Does not
// look at the base; longest is the longest word length, the highest length
// when no length is listed. The highest length scanned is never above
// WordBase::kMaxWordLength (no word is longer). Raises EConvertError for a
// malformed list line.
QueryPlan plan_query(const QuerySwitches& switches, const CriteriaLists& lists, int longest);

// The word lengths run_query scans for plan, in the order it scans them:
// lowest..highest, within 1..the rack's size when from_letters is set,
// without those not listed when the length switch is on.
std::vector<int> lengths_scanned(const QueryPlan& plan);

// Scans the lengths lowest..highest of a runnable plan while ctx.running(),
// appending the words that meet every criterion to results:
//  - a length not listed (length switch on) is skipped without a text;
//  - a key the rack of from_letters (when set) does not fit is passed over,
//    in either pass, after its pump and per-key text;
//  - plain pass (neither position nor count on): for each key in key-list
//    order ctx.pump(), the per-key text, the key's words;
//  - filtered pass: for each key the per-key text; a key lacking a required
//    letter is passed over; otherwise its words are looked up and the count
//    filter (entries last to first, words last to first, ctx.pump() before
//    each deletion) and the position filter (entries first to last; from >= 1:
//    ctx.pump() before each word, the first occurrence must lie in from..to;
//    from 0: the word must end with the group, no pump) delete those failing;
//    the key's words reach results only once filtered, so results never hold
//    an unchecked word at a pump;
//  - after each scanned length, also a stopped one, the end-of-length text.
// The per-key text is shown only when it differs from the one shown last;
// p = 100*k/K with k the key's index. A stop seen at a pump ends at once,
// reading and deleting nothing more. Returns true when the query ran to its
// end. Raises EConvertError for a section name whose prefix is no number.
bool run_query(WordBase& base, const QueryPlan& plan, RunContext& ctx, WordList& results);

}  // namespace litomer
