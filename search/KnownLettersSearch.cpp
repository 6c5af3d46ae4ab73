#include "search/KnownLettersSearch.h"

#include "base/KeyCursor.h"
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
        KeyCursor cursor(keys, wanted.mask());
        while (ctx.running() && cursor.next()) {
            ctx.pump();
            if (!ctx.running()) break;  // stopped: the result was presented already
            const long long idx = static_cast<long long>(cursor.index());
            if (idx < below) {
                const long long q = idx * 100 / count;
                below = (q * count + 99) / 100;
                if (guard.changed(a, 100 - q)) ctx.progress(fraction_progress(a, b, 100 - q));
            }
            if (cursor.passes() && wanted.contained_in_upper(keys[cursor.index()]))
                base.find_anagrams_at(keys, cursor.index(), results);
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
            base, length, true, ctx,
            [&wanted](const KeyList& keys, size_t i) {
                return wanted.may_be_in(keys.letters(i)) && wanted.contained_in(keys[i]);
            },
            results);
        if (!ran) break;
        ctx.progress(fraction_progress(static_cast<long long>(length) - n, b, 100));
    }
    return ctx.running();
}

}  // namespace litomer
