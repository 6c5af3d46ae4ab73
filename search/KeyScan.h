// The walk the letter searches share: the keys of one length, each tested,
// the words of those that pass collected.
#pragma once

#include <string>
#include <vector>

#include "base/KeyList.h"
#include "base/WordBase.h"
#include "search/RunContext.h"

namespace litomer {

// Gathers the keys of the length's bucket sections (ctx.pump() before each
// section), then takes them in key-list order, or last to first when
// backwards: ctx.pump() (a stop seen there ends the walk before the key is
// tested), and when wanted(keys, i) holds, the key's words, lower-cased, in
// stored order, go to results. Returns ctx.running(). Raises EConvertError
// for a section name whose length prefix is no number.
template <class Wanted>
bool scan_keys_of_length(WordBase& base, int length, bool backwards, RunContext& ctx,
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
    for (size_t n = 0; n < count && ctx.running(); ++n) {
        ctx.pump();
        if (!ctx.running()) break;
        const size_t i = backwards ? count - 1 - n : n;
        if (wanted(keys, i)) base.find_anagrams_at(keys, i, results);
    }
    keys.clear();
    return ctx.running();
}

}  // namespace litomer
