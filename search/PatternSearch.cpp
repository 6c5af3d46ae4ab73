#include "search/PatternSearch.h"

#include <algorithm>
#include <array>

#include "search/FoldedMultiset.h"
#include "search/KeyScan.h"
#include "search/ProgressText.h"
#include "search/RussianLetters.h"

namespace litomer {

bool search_pattern(WordBase& base, const WordPattern& pattern, const PatternQuery& query,
                    RunContext& ctx, std::vector<std::string>& results) {
    const FoldedMultiset known(pattern.known_letters(), query.yo_as_e);
    std::array<bool, 256> excluded{};
    for (char c : query.excluded) excluded[upper_letter(c, query.yo_as_e)] = true;
    const bool any_excluded = !query.excluded.empty();
    // Each thread of a scan tests with a copy of its own (the letter counts
    // are worked out in place).
    auto wanted = [known, &excluded, any_excluded, &query](const KeyList& keys, size_t i) {
        const std::string_view key = keys[i];
        if (!known.contained_in(key)) return false;
        if (any_excluded)
            for (char c : key)
                if (excluded[upper_letter(c, query.yo_as_e)]) return false;
        return true;
    };

    const int first = pattern.min_length();
    const int last = pattern.has_run() ? std::max(query.longest, first) : first;
    std::vector<std::string> candidates;
    base.refresh();
    for (int length = first; length <= last && ctx.running(); ++length) {
        candidates.clear();
        if (!scan_keys_of_length(base, length, false, ctx, known.mask(), wanted, candidates)) break;
        for (const std::string& word : candidates) {
            if (!pattern.matches(word)) continue;
            results.push_back(word);
            ctx.found(word);
        }
        ctx.progress(fraction_progress(length - first + 1, last - first + 1, 100));
    }
    return ctx.running();
}

}  // namespace litomer
