/*
 * Turns the criteria lists into a plan and runs that plan over the word base. plan_query checks
 * the input, derives the length range and the required letters, and parses the list lines into
 * entries; a refused request leaves a message and an error code in the plan instead. run_query
 * then goes through the lengths from lengths_scanned: for each it gathers the keys, skips those
 * whose letters cannot do, looks up the anagrams of the rest and filters them by the entries. The
 * run context is asked throughout whether to go on, so a stopped run ends early and keeps the
 * results found so far.
 */
#include "query/QueryEngine.h"

#include <algorithm>

#include "base/KeyList.h"
#include "search/Letters.h"
#include "search/ProgressText.h"
#include "text/Text.h"

namespace litomer {

using namespace literals;

namespace {

constexpr unsigned char kFromLineStart = 0xEE;  // the "о" of "от"

// The integer between the first three characters ("от " / "до ") and the
// first " =" of line.
int bound_of(std::string_view line) {
    // "от " and "до " are three bytes in Windows-1251, so "от 3 = аб" leaves "3 = аб" here and "3"
    // after the cut at " =". A shorter line gives an empty string to StrToInt.
    std::string_view rest = line.size() > 3 ? line.substr(3) : std::string_view();
    size_t end = rest.find(" =");
    if (end != std::string_view::npos) rest = rest.substr(0, end);
    return StrToInt(Trim(rest));
}

}  // namespace

QueryEntry read_entry(const std::vector<std::string>& lines, size_t at, bool read_to) {
    const std::string& line = lines[at];
    QueryEntry entry;
    entry.from = bound_of(line);
    size_t eq = line.find("= ");
    // The group is all that follows the first "= ", folded to lower case for first_position, which
    // compares bytes as they are; count_occurrences takes the upper-case copy.
    entry.group = eq == std::string::npos ? std::string() : AnsiLowerCase(line.substr(eq + 2));
    entry.group_upper = AnsiUpperCase(entry.group);
    if (read_to) entry.to = bound_of(at + 1 < lines.size() ? lines[at + 1] : std::string());
    return entry;
}

std::vector<QueryEntry> read_entries(const std::vector<std::string>& lines, bool position_list) {
    std::vector<QueryEntry> entries;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.empty() || static_cast<unsigned char>(line[0]) != kFromLineStart) continue;
        bool read_to = true;
        // A position entry with from below 1 asks for the group at the end of the word, and
        // position_filter never looks at its upper bound, so the "до" line is left unread.
        if (position_list) read_to = bound_of(line) >= 1;
        entries.push_back(read_entry(lines, i, read_to));
    }
    return entries;
}

// Counts overlapping occurrences without regard to the case of word: "ааа" holds "АА" twice, at
// starts 0 and 1. group_upper must already be in upper case.
int count_occurrences(std::string_view word, std::string_view group_upper) {
    // Must come before last is computed: the sizes are unsigned, and the subtraction would wrap
    // for a group longer than the word.
    if (group_upper.size() > word.size()) return 0;
    int count = 0;
    const size_t last = word.size() - group_upper.size();
    for (size_t start = 0; start <= last; ++start) {
        size_t j = 0;
        while (j < group_upper.size() && ansi_upper(word[start + j]) == group_upper[j]) ++j;
        if (j == group_upper.size()) ++count;
    }
    return count;
}

// Positions count from 1, and 0 means not found, which any entry with from >= 1 rejects. Only the
// first occurrence counts: "ан" in "банан" gives 2, never 4.
int first_position(std::string_view word, std::string_view group) {
    if (group.empty()) return 0;
    size_t at = word.find(group);
    return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

std::string query_key_progress(long long a, long long b, long long p, long long r) {
    return fraction_progress(a, b, p) + " >>" + std::to_string(r);
}

std::string query_length_progress(long long length, long long highest, long long r) {
    return fraction_progress(length, highest, 100) + " >>" + std::to_string(r);
}

std::string error_text(int code) {
    return "Ошибка("_w + std::to_string(code) + ')';
}

QueryPlan plan_query(const QuerySwitches& switches, const CriteriaLists& lists, int longest) {
    QueryPlan plan;
    plan.switches = switches;

    if (switches.length && lists.lengths().empty())
        plan.messages.push_back(
            "Длина слова не указана!\nУкажите длину или снимите галочку \"ИСКАТЬ ПО ДЛИНЕ СЛОВ\""_w);
    if (switches.position && lists.positions().empty())
        plan.messages.push_back(
            "Позиция фразы в слове не указана!\nУкажите позицию или снимите галочку "
            "\"ИСКАТЬ ПО ПОЗИЦИИ СОЧЕТАНИЙ/БУКВ\""_w);
    if (switches.count && lists.counts().empty())
        plan.messages.push_back(
            "Количество фраз в слове не указана!\nУкажите количество или снимите галочку "
            "\"ИСКАТЬ ПО КОЛ-ВУ СОЧЕТАНИЙ/БУКВ\""_w);
    // Checked after all three lists, so that one attempt reports every empty list.
    if (!plan.messages.empty()) {
        plan.error = 2;
        return plan;
    }

    std::vector<int> listed;
    if (switches.length) {
        for (const std::string& line : lists.lengths()) listed.push_back(StrToInt(line));
        for (int length : listed) plan.highest = std::max(plan.highest, length);
    }
    // 0 means that no length sets the upper end, so the caller's longest takes its place.
    if (plan.highest == 0) plan.highest = longest;
    // No word is longer: the scan and its table end there.
    plan.highest = std::min(plan.highest, WordBase::kMaxWordLength);

    std::string letters;
    if (switches.position) {
        // A word has to meet every entry, so the largest of the minimum lengths is the lower end:
        // minimums 3 and 5 give at least 5.
        for (int m : lists.position_min_lengths()) plan.lowest = std::max(plan.lowest, m);
        letters += lists.position_letters();
    }
    if (switches.count) {
        for (int m : lists.count_min_lengths()) plan.lowest = std::max(plan.lowest, m);
        letters += lists.count_letters();
    }
    // Each letter is kept once, because groups may share letters in a word: "аб" and "бв" give
    // "АБВ", which "абв" satisfies. This only narrows the keys; the filters decide on repeated
    // letters and their order.
    for (char c : AnsiUpperCase(letters))
        if (plan.required_letters.find(c) == std::string::npos) plan.required_letters += c;

    if (plan.lowest > plan.highest) {
        plan.messages.push_back("ошибка в запросе: слов такой длины в базе нет!"_w);
        plan.error = 3;
        return plan;
    }

    if (switches.length) {
        // Indexed by length, hence one more than highest; the max keeps a negative highest from
        // becoming a huge size.
        plan.length_listed.assign(static_cast<size_t>(std::max(plan.highest, 0)) + 1, 0);
        for (int length : listed)
            if (length >= 0 && length <= plan.highest)
                plan.length_listed[static_cast<size_t>(length)] = 1;
    }
    if (switches.position) plan.position_entries = read_entries(lists.positions(), true);
    if (switches.count) plan.count_entries = read_entries(lists.counts(), false);
    return plan;
}

namespace {

// One run of a plan. It holds references to the base, plan, context and results, which must
// outlive it, and gathers keys in the list that belongs to the base.
class QueryRun {
  public:
    QueryRun(WordBase& base, const QueryPlan& plan, RunContext& ctx, WordList& results)
        : base_(base),
          plan_(plan),
          ctx_(ctx),
          results_(results),
          required_(plan.required_letters),
          keys_(base.search_keys()) {}

    bool run() {
        const QuerySwitches& sw = plan_.switches;
        const bool filtered = sw.position || sw.count;
        for (const int length : lengths_scanned(plan_)) {
            if (!ctx_.running()) break;
            gather(length);
            if (filtered)
                filtered_pass(length);
            else
                plain_pass(length);
            if (guard_.changed(-1, length, static_cast<long long>(results_.size())))
                ctx_.progress(query_length_progress(length, plan_.highest,
                                                    static_cast<long long>(results_.size())));
        }
        keys_.clear();
        return ctx_.running();
    }

  private:
    // Whether the k-th key fits the rack of from_letters (always, unset).
    bool from_letters(size_t k) const {
        const auto& rack = plan_.from_letters;
        return !rack || (rack->may_fit(keys_.letters(k)) && rack->fits(keys_[k]));
    }

    void gather(int length) {
        base_.refresh();
        const int sections = base_.bucket_count(length);
        // Cleared once, before the loop, so that the keys of all sections of this length stand
        // together and those of the previous length are gone.
        keys_.clear();
        for (int k = 0; k < sections; ++k) base_.bucket_keys(length, k, keys_);
    }

    void key_progress(int length, size_t k) {
        const long long a = static_cast<long long>(length) - plan_.lowest;
        const long long b = static_cast<long long>(plan_.highest) - plan_.lowest;
        // The division needs a non-empty key list; both callers are inside a loop over it. With
        // lowest 3, highest 7, length 5 and key 50 of 200, the report gets a = 2, b = 4 and p =
        // 25.
        const long long p = 100 * static_cast<long long>(k) / static_cast<long long>(keys_.size());
        const long long r = static_cast<long long>(results_.size());
        if (guard_.changed(length, p, r)) ctx_.progress(query_key_progress(a, b, p, r));
    }

    void plain_pass(int length) {
        for (size_t k = 0; k < keys_.size() && ctx_.running(); ++k) {
            ctx_.pump();
            // Asked again because the run may have been stopped during pump().
            if (!ctx_.running()) break;
            key_progress(length, k);
            if (!from_letters(k)) continue;
            base_.find_anagrams_at(keys_, k, results_);
        }
    }

    // The words of a key are looked up into a scratch list and filtered
    // there; only those that pass join the results, so a stop in the middle
    // of a filter never presents a word that was not checked.
    void filtered_pass(int length) {
        const QuerySwitches& sw = plan_.switches;
        for (size_t k = 0; k < keys_.size() && ctx_.running(); ++k) {
            key_progress(length, k);
            // The letter tests come before the lookup, so a key that cannot match costs no search
            // for its words.
            if (!required_.may_be_in(keys_.letters(k)) || !required_.contained_in(keys_[k]) ||
                !from_letters(k))
                continue;
            words_.clear();
            if (base_.find_anagrams_at(keys_, k, words_) == 0) continue;
            if (sw.count) count_filter();
            if (sw.position && !words_.empty()) position_filter();
            // After a stop the filters may have left words unchecked, so the whole scratch list is
            // dropped.
            if (!ctx_.running()) break;
            results_.append(words_);
        }
    }

    // The count entries, last to first, over the words of the key, last to
    // first; a pump before each deletion.
    void count_filter() {
        const auto& entries = plan_.count_entries;
        for (size_t e = entries.size(); e-- > 0 && ctx_.running();) {
            const QueryEntry& entry = entries[e];
            // Going backwards, erase(i) shifts only words already checked, and the indexes still
            // to come stay valid.
            for (size_t i = words_.size(); i-- > 0 && ctx_.running();) {
                int c = count_occurrences(words_[i], entry.group_upper);
                if (c >= entry.from && c <= entry.to) continue;
                ctx_.pump();
                if (!ctx_.running()) return;
                words_.erase(i);
            }
        }
    }

    // The position entries, first to last, over the words of the key, last
    // to first; a pump before each word for an entry with from >= 1.
    void position_filter() {
        for (const QueryEntry& entry : plan_.position_entries) {
            if (!ctx_.running()) return;
            for (size_t i = words_.size(); i-- > 0 && ctx_.running();) {
                const std::string_view word = words_[i];
                bool keep;
                if (entry.from >= 1) {
                    ctx_.pump();
                    if (!ctx_.running()) return;
                    int p = first_position(word, entry.group);
                    keep = p >= entry.from && p <= entry.to;
                } else {
                    // The size test comes first: for a word shorter than the group the unsigned
                    // difference would wrap and substr would throw.
                    keep = word.size() >= entry.group.size() &&
                           word.substr(word.size() - entry.group.size()) == entry.group;
                }
                if (!keep) words_.erase(i);
            }
        }
    }

    WordBase& base_;
    const QueryPlan& plan_;
    RunContext& ctx_;
    WordList& results_;
    const LetterMultiset required_;
    KeyList& keys_;
    WordList words_;  // the words of the key being filtered
    ProgressGuard guard_;
};

}  // namespace

// The lengths to scan, rising; empty when the range is. A rack caps them at its own size, since a
// word cannot use more letters than it has: range 3 to 7, lengths 4 and 6 listed and a rack of 5
// leave only 4.
std::vector<int> lengths_scanned(const QueryPlan& plan) {
    int lowest = plan.lowest, highest = plan.highest;
    if (plan.from_letters) {
        lowest = std::max(lowest, 1);
        highest = std::min(highest, static_cast<int>(plan.from_letters->size()));
    }
    const auto listed = [&plan](int length) {
        return length >= 0 && static_cast<size_t>(length) < plan.length_listed.size() &&
               plan.length_listed[static_cast<size_t>(length)];
    };
    std::vector<int> lengths;
    for (int length = lowest; length <= highest; ++length)
        if (!plan.switches.length || listed(length)) lengths.push_back(length);
    return lengths;
}

bool run_query(WordBase& base, const QueryPlan& plan, RunContext& ctx, WordList& results) {
    // With a plan that cannot run, results stay untouched and the return value tells only whether
    // the context is still running, not that anything was scanned.
    if (!plan.runnable()) return ctx.running();
    return QueryRun(base, plan, ctx, results).run();
}

}  // namespace litomer
