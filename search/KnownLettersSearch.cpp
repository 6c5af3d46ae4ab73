#include "search/KnownLettersSearch.h"

#include "search/BucketKeys.h"
#include "search/Letters.h"
#include "search/ProgressText.h"

namespace litomer {

bool search_known_letters(WordBase& base, std::string_view letters, int n, int longest,
                          RunContext& ctx, std::vector<std::string>& results) {
    const LetterMultiset wanted(letters);
    const long long b = static_cast<long long>(longest) - n;
    ProgressGuard guard;
    BucketKeys keys;
    for (int length = n; length <= longest && ctx.running(); ++length) {
        base.refresh();
        const int sections = base.bucket_count(length);
        keys.start(length);
        for (int k = 0; k < sections && ctx.running(); ++k) {
            ctx.pump();
            if (!ctx.running()) break;
            keys.gather_next(base.ini());
        }
        const long long a = static_cast<long long>(length) - n;
        const long long count = static_cast<long long>(keys.size());
        for (long long idx = count - 1; idx >= 0 && ctx.running(); --idx) {
            ctx.pump();
            if (!ctx.running()) break;  // stopped: the result was presented already
            const long long p = 100 - idx * 100 / count;
            if (guard.changed(a, p)) ctx.progress(fraction_progress(a, b, p));
            const size_t i = static_cast<size_t>(idx);
            if (wanted.contained_in_upper(keys[i])) keys.append_words(base, i, results);
        }
    }
    return ctx.running();
}

}  // namespace litomer
