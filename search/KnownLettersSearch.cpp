#include "search/KnownLettersSearch.h"

#include <algorithm>
#include <exception>
#include <thread>

#include "base/KeyList.h"
#include "search/FoldedMultiset.h"
#include "search/KeyScan.h"
#include "search/Letters.h"
#include "search/ProgressText.h"

namespace litomer {

namespace {

// Keys of a length at least this many are tested on two threads.
constexpr size_t kWorthAThread = 65536;

// The keys of base.search_keys() (gathered for that length) that hold the
// letters, last to first, with their words' texts: the upper half of the
// list on a second thread when it is long. Reads the base only.
void find_holding_keys(const WordBase& base, const KeyList& keys, int length,
                       const LetterMultiset& wanted, std::vector<PassedKey>& passed) {
    const size_t count = keys.size();
    auto run = [&](size_t from, size_t to, const LetterMultiset& letters,
                   std::vector<PassedKey>& out) {
        auto test = [&letters](const KeyList& list, size_t i) {
            return letters.contained_in_upper_after_mask(list[i]);
        };
        find_passed_keys(base, keys, length, from, to, true, letters.mask(), test, out);
    };
    if (count < kWorthAThread) return run(0, count, wanted, passed);
    // Walking places [0, half) are the last keys: this thread's, first in
    // the answer; the other thread counts in a copy of the letters.
    const size_t half = count / 2;
    const LetterMultiset theirs_letters = wanted;
    std::vector<PassedKey> theirs;
    std::exception_ptr failed;
    std::thread other([&] {
        try {
            run(half, count, theirs_letters, theirs);
        } catch (...) {
            failed = std::current_exception();
        }
    });
    try {
        run(0, half, wanted, passed);
    } catch (...) {
        other.join();
        throw;
    }
    other.join();
    if (failed) std::rethrow_exception(failed);
    passed.insert(passed.end(), theirs.begin(), theirs.end());
}

}  // namespace

bool search_known_letters(WordBase& base, std::string_view letters, int n, int longest,
                          RunContext& ctx, std::vector<std::string>& results) {
    const LetterMultiset wanted(letters);
    const long long b = static_cast<long long>(longest) - n;
    ProgressGuard guard;
    KeyList& keys = base.search_keys();
    keys.clear();
    std::vector<PassedKey> passed;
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
        passed.clear();
        find_holding_keys(base, keys, length, wanted, passed);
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
            const bool current = keys.current();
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
                if (keys.current()) add_passed_words(base, keys, passed[ahead], results);
                ++ahead;
            }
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
