#include "search/KnownLettersSearch.h"

#include <algorithm>

#include "base/KeyList.h"
#include "search/FoldedMultiset.h"
#include "search/KeyScan.h"
#include "search/Letters.h"
#include "search/ProgressText.h"
#include "search/WalkHelper.h"

namespace litomer {

bool search_known_letters(WordBase& base, std::string_view letters, int n, int longest,
                          RunContext& ctx, WordList& results) {
    const LetterMultiset wanted(letters);
    const long long b = static_cast<long long>(longest) - n;
    ProgressGuard guard;
    KeyList& keys = base.search_keys();
    keys.clear();
    WalkHelper::CallerKeys room;
    FoundKeys& found = room.keys();
    const std::vector<FoundKeys::Key>& passed = found.keys;
    // A key passes when it holds the letters; its line is read first. Each
    // thread of a walk tests with a copy of its own.
    auto holds = [wanted](std::string_view key) {
        return wanted.contained_in_upper_after_mask(key);
    };
    for (int length = n; length <= longest && ctx.running(); ++length) {
        base.refresh();
        if (!gather_keys_of_length(base, length, ctx)) {
            keys.clear();
            break;
        }
        const long long a = static_cast<long long>(length) - n;
        const long long count = static_cast<long long>(keys.size());
        // Whether a key stands in another section too is known once its
        // length is indexed: the words of the others are read on their lines.
        if (count > 0) base.ini().index_key_length(static_cast<size_t>(length));
        // The words of the keys that hold the letters go to results now;
        // those whose turn does not come (a stop), or comes after the base
        // was read again (the keys are gone), are dropped at the end.
        found.clear();
        const size_t mark = results.size();
        find_passed_keys_on_two_threads<true>(base, keys, length, true, wanted.mask(), holds, found,
                                              results);
        size_t all = 0;
        if (words_kept_at_once(ctx, keys, passed, mark, all)) {
            results.resize(all);
            keys.clear();
            continue;
        }
        size_t kept = mark;  // the words of the keys whose turn came
        bool gone = false;
        // p = 100 - idx*100/count changes only when idx falls below the first
        // index of its hundredth: it is worked out only there.
        long long below = count;
        // Keys are taken from the last to the first, one pump each. The keys
        // that neither hold the letters nor change the progress text are
        // pumped for at once with the next key that does: nothing else
        // would happen for them.
        long long next = count;  // the keys from next on are done
        size_t ahead = 0;        // the next of passed
        while (next > 0 && ctx.running()) {
            const long long floor = std::min(next, below) - 1;
            // Once the base was read again the keys are gone: each is taken
            // in turn and gives nothing.
            gone = gone || !keys.current();
            const bool current = !gone;
            long long idx = next - 1;
            if (current) {
                const long long hit =
                    ahead < passed.size() ? static_cast<long long>(passed[ahead].index) : -1;
                idx = std::max(hit, floor);
            }
            if (idx < 0) {
                // Neither a key to test nor a text to show is left.
                ctx.pump_many(static_cast<size_t>(next));
                break;
            }
            const size_t pumps = static_cast<size_t>(next - idx);
            if (ctx.pump_many(pumps) < pumps || !ctx.running()) break;
            next = idx;
            if (idx < below) {
                const long long q = idx * 100 / count;
                below = (q * count + 99) / 100;
                if (guard.changed(a, 100 - q)) ctx.progress(fraction_progress(a, b, 100 - q));
            }
            if (current && ahead < passed.size() &&
                static_cast<long long>(passed[ahead].index) == idx) {
                if (keys.current())
                    kept = passed[ahead].end;
                else
                    gone = true;
                ++ahead;
            }
        }
        results.resize(kept);
        keys.clear();
    }
    return ctx.running();
}

bool search_known_letters_yo(WordBase& base, std::string_view letters, int n, int longest,
                             RunContext& ctx, WordList& results) {
    const FoldedMultiset wanted(letters, true);
    const long long b = static_cast<long long>(longest) - n;
    for (int length = n; length <= longest && ctx.running(); ++length) {
        base.refresh();
        const bool ran = scan_keys_of_length(
            base, length, true, ctx, wanted.mask(),
            [wanted](const KeyList& keys, size_t i) { return wanted.contained_in(keys[i]); },
            results);
        if (!ran) break;
        ctx.progress(fraction_progress(static_cast<long long>(length) - n, b, 100));
    }
    return ctx.running();
}

}  // namespace litomer
