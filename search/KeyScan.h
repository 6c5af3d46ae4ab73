// The walk the letter searches share: the keys of one length, each tested,
// the words of those that pass collected.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/KeyList.h"
#include "base/WordBase.h"
#include "search/RunContext.h"

namespace litomer {

// Gathers the keys of the length's bucket sections (ctx.pump() before each
// section), then takes them in key-list order, or last to first when
// backwards: ctx.pump() (a stop seen there ends the walk before the key is
// tested), and when wanted(keys, i) holds, the key's words, lower-cased, in
// stored order, go to results. A key whose letter_mask lacks a bit of need
// is not given to wanted (it cannot hold the letters): it is only pumped
// for, together with the keys around it that are alike. Returns
// ctx.running(). Raises EConvertError for a section name whose length prefix
// is no number.
template <class Wanted>
bool scan_keys_of_length(WordBase& base, int length, bool backwards, RunContext& ctx, uint32_t need,
                         Wanted&& wanted, std::vector<std::string>& results) {
    KeyList& keys = base.search_keys();
    keys.clear();
    const int sections = base.bucket_count(length);
    for (int k = 0; k < sections && ctx.running(); ++k) {
        ctx.pump();
        if (!ctx.running()) break;
        base.bucket_keys(length, k, keys);
    }
    const size_t count = keys.size();
    auto lacks = [&](size_t n) {
        const size_t i = backwards ? count - 1 - n : n;
        return (keys.letters(i) & need) != need;
    };
    size_t n = 0;  // the keys before the n-th in walking order are done
    while (n < count && ctx.running()) {
        // The next key to test; a key that is gone has every bit and is tested.
        size_t m = n;
        if (keys.current())
            while (m < count && lacks(m)) ++m;
        const size_t pumps = m - n + (m < count ? 1 : 0);
        if (ctx.pump_many(pumps) < pumps || !ctx.running()) break;
        if (m == count) break;
        n = m + 1;
        const size_t i = backwards ? count - 1 - m : m;
        if (!lacks(m) && wanted(keys, i)) base.find_anagrams_at(keys, i, results);
    }
    keys.clear();
    return ctx.running();
}

// As above with no bits asked of a key: every key is given to wanted.
template <class Wanted>
bool scan_keys_of_length(WordBase& base, int length, bool backwards, RunContext& ctx,
                         Wanted&& wanted, std::vector<std::string>& results) {
    return scan_keys_of_length(base, length, backwards, ctx, 0, std::forward<Wanted>(wanted),
                               results);
}

}  // namespace litomer
