#include "search/KnownLettersSearch.h"

#include <algorithm>

#include "base/KeyList.h"
#include "search/FoldedMultiset.h"
#include "search/KeyScan.h"
#include "search/Letters.h"
#include "search/ProgressText.h"

namespace litomer {

bool search_known_letters(WordBase& base, std::string_view letters, int n, int longest,
                          RunContext& ctx, std::vector<std::string>& results) {
    const LetterMultiset wanted(letters);
    const long long b = static_cast<long long>(longest) - n;
    ProgressGuard guard;
    KeyList& keys = base.search_keys();
    keys.clear();
    for (int length = n; length <= longest && ctx.running(); ++length) {
        base.refresh();
        const int sections = base.bucket_count(length);
        keys.clear();
        for (int k = 0; k < sections && ctx.running(); ++k) {
            ctx.pump();
            if (!ctx.running()) break;
            base.bucket_keys(length, k, keys);
        }
        const long long a = static_cast<long long>(length) - n;
        const long long count = static_cast<long long>(keys.size());
        // p = 100 - idx*100/count changes only when idx falls below the first
        // index of its hundredth: it is worked out only there.
        long long below = count;
        // Keys are taken from the last to the first, one pump each. The keys
        // that neither pass the mask nor change the progress text are
        // pumped for at once with the next key that does: nothing else
        // would happen for them.
        long long next = count;  // the keys from next on are done
        const uint32_t need = wanted.mask();
        // The records of the keys that pass are fetched from memory
        // kRecordAhead keys ahead of their turn, their texts kTextAhead
        // ahead: the keys above these marks were looked at.
        constexpr long long kRecordAhead = 32, kTextAhead = 16;
        long long record_mark = count, text_mark = count;
        auto fetch_ahead = [&](long long idx) {
            if (!keys.current()) return;
            for (; record_mark > 0 && record_mark > idx - kRecordAhead; --record_mark)
                if ((keys.letters(static_cast<size_t>(record_mark - 1)) & need) == need)
                    keys.fetch_ahead(static_cast<size_t>(record_mark - 1), false);
            for (; text_mark > 0 && text_mark > idx - kTextAhead; --text_mark)
                if ((keys.letters(static_cast<size_t>(text_mark - 1)) & need) == need)
                    keys.fetch_ahead(static_cast<size_t>(text_mark - 1), true);
        };
        while (next > 0 && ctx.running()) {
            const long long floor = std::min(next, below) - 1;
            long long idx = next - 1;
            if (keys.current()) {
                while (idx > floor && (keys.letters(static_cast<size_t>(idx)) & need) != need)
                    --idx;
            } else {
                idx = next - 1;  // a key that is gone is tested (and fails)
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
            const size_t i = static_cast<size_t>(idx);
            fetch_ahead(idx);
            if ((keys.letters(i) & need) == need && wanted.contained_in_upper_after_mask(keys[i]))
                base.find_anagrams_at(keys, i, results);
        }
        keys.clear();
    }
    return ctx.running();
}

bool search_known_letters_yo(WordBase& base, std::string_view letters, int n, int longest,
                             RunContext& ctx, std::vector<std::string>& results) {
    const FoldedMultiset wanted(letters, true);
    const long long b = static_cast<long long>(longest) - n;
    for (int length = n; length <= longest && ctx.running(); ++length) {
        base.refresh();
        const bool ran = scan_keys_of_length(
            base, length, true, ctx, wanted.mask(),
            [&wanted](const KeyList& keys, size_t i) { return wanted.contained_in(keys[i]); },
            results);
        if (!ran) break;
        ctx.progress(fraction_progress(static_cast<long long>(length) - n, b, 100));
    }
    return ctx.running();
}

}  // namespace litomer
