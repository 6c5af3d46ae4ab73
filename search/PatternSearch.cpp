#include "search/PatternSearch.h"

#include <algorithm>
#include <array>

#include "search/FoldedMultiset.h"
#include "search/KeyScan.h"
#include "search/ProgressText.h"
#include "search/RussianLetters.h"

namespace litomer {

namespace {

// The test of a pattern search's keys, made on each key's text: it holds the
// pattern's letters and none that is excluded. Of the words of such a key it
// keeps those that fit the pattern. Each thread of a scan tests with a copy
// of its own (the letter counts are worked out in place).
struct PatternTest {
    FoldedMultiset known;
    std::array<bool, 256> excluded{};
    bool any_excluded = false;
    bool yo_as_e = false;
    WordPattern pattern;

    bool operator()(std::string_view key) const {
        // The scan asked the key's mask for the bits of known first.
        if (!known.contained_in_after_mask(key)) return false;
        if (any_excluded)
            for (char c : key)
                if (excluded[upper_letter(c, yo_as_e)]) return false;
        return true;
    }
    bool keep(std::string_view word) const { return pattern.matches(word); }
};

}  // namespace

bool search_pattern(WordBase& base, const WordPattern& pattern, const PatternQuery& query,
                    RunContext& ctx, WordList& results) {
    PatternTest test{FoldedMultiset(pattern.known_letters(), query.yo_as_e),
                     {},
                     !query.excluded.empty(),
                     query.yo_as_e,
                     pattern};
    for (char c : query.excluded) test.excluded[upper_letter(c, query.yo_as_e)] = true;
    const uint32_t need = test.known.mask();

    const int first = pattern.min_length();
    const int last = pattern.has_run() ? std::max(query.longest, first) : first;
    WordList fitting;
    base.refresh();
    for (int length = first; length <= last && ctx.running(); ++length) {
        fitting.clear();
        if (!scan_keys_of_length<true>(base, length, false, ctx, need, test, fitting)) break;
        for (std::string_view word : fitting) ctx.found(word);
        results.append(fitting);
        ctx.progress(fraction_progress(length - first + 1, last - first + 1, 100));
    }
    return ctx.running();
}

}  // namespace litomer
