/*
 * Narrows the base's words to those that fit a pattern, running the coarser letter tests before
 * the exact one. Keys of the pattern's length fill the key list owned by the base, are sifted by
 * their letters regardless of position, and yield words to a local list that is then checked
 * position by position. Each loop retests ctx.running(), so a stop in one phase also keeps the
 * later ones from starting.
 */
#include "search/IncompleteWordSearch.h"

#include "base/KeyList.h"
#include "search/Letters.h"
#include "search/ProgressText.h"
#include "text/Text.h"

namespace litomer {

bool fits_pattern(std::string_view word, std::string_view pattern, char unknown) {
    // Equal sizes also keep word[i] in range below.
    if (word.size() != pattern.size()) return false;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == unknown) continue;
        // Only the pattern is lowered: with '+' unknown, "К+т" fits "кот" but not "код" or "Кот".
        if (word[i] != ansi_lower(pattern[i])) return false;
    }
    return true;
}

bool search_incomplete_word(WordBase& base, const IncompleteWordQuery& query, RunContext& ctx,
                            WordList& fitted) {
    const std::string& pattern = query.pattern;
    const int length = static_cast<int>(pattern.size());

    // Repeats are kept: "+о+о+" gives "ОО", so a key needs two О.
    std::string known;
    for (char c : pattern)
        if (c != query.unknown) known += ansi_upper(c);
    const LetterMultiset known_letters(known);
    const LetterSet excluded(query.use_excluded ? std::string_view(query.excluded)
                                                : std::string_view());

    ProgressGuard guard;
    auto show = [&](int phase, long long p) {
        if (guard.changed(phase, p)) ctx.progress(phase_progress(phase, p));
    };

    // Phase 1: the keys of the pattern's length.
    base.refresh();
    const int sections = base.bucket_count(length);
    KeyList& keys = base.search_keys();
    keys.clear();
    for (int k = 0; k < sections && ctx.running(); ++k) {
        ctx.pump();
        if (!ctx.running()) break;
        // Inside the loop sections is above zero, so the division holds; k = 1 of 3 shows 33.
        show(1, static_cast<long long>(k) * 100 / sections);
        base.bucket_keys(length, k, keys);
    }

    // Phase 2: the words of the keys that hold the known letters.
    WordList candidates;
    const long long count = static_cast<long long>(keys.size());
    for (long long k = 0; k < count && ctx.running(); ++k) {
        const size_t i = static_cast<size_t>(k);
        // The mask can only rule a key out, so the letters are still counted below. Keys skipped
        // here get no pump.
        if (!known_letters.may_be_in(keys.letters(i))) continue;
        std::string_view key = keys[i];
        if (!known_letters.contained_in_upper(key) || !excluded.lacked_by_upper(key)) continue;
        ctx.pump();
        if (!ctx.running()) break;
        show(2, k * 100 / count);
        base.find_anagrams_at(keys, static_cast<size_t>(k), candidates);
    }
    // Emptied only now, because the look-ups above read from it.
    keys.clear();

    // Phase 3: the candidates that fit letter by letter.
    const long long r = static_cast<long long>(candidates.size());
    for (long long k = 0; k < r && ctx.running(); ++k) {
        ctx.pump();
        if (!ctx.running()) break;
        show(3, k * 100 / r);
        const std::string_view word = candidates[static_cast<size_t>(k)];
        if (fits_pattern(word, pattern, query.unknown)) {
            fitted.push_back(word);
            ctx.found(word);
        }
    }
    return ctx.running();
}

}  // namespace litomer
