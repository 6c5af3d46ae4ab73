/*
 * Scans the base's keys one word length at a time and collects the words of those the rack can
 * build. Both searches refresh the base first, share scan_fitting, and return the running flag as
 * it stands at the end.
 */
#include "search/TileSearch.h"

#include <algorithm>

#include "search/KeyScan.h"
#include "search/ProgressText.h"

namespace litomer {

namespace {

bool scan_fitting(WordBase& base, const TileRack& rack, int length, RunContext& ctx,
                  WordList& results) {
    return scan_keys_of_length(
        base, length, false, ctx,
        [rack](const KeyList& keys, size_t i) {
            // The mask test goes first, so fits() counts tiles only for keys that pass it.
            return rack.may_fit(keys.letters(i)) && rack.fits(keys[i]);
        },
        results);
}

}  // namespace

bool search_from_letters(WordBase& base, const TileRack& rack, int min_length, RunContext& ctx,
                         WordList& results) {
    base.refresh();
    const int longest = static_cast<int>(std::min<size_t>(rack.size(), WordBase::kMaxWordLength));
    const int shortest = std::max(min_length, 1);
    // Four letters, one blank and min_length 3 give lengths 5 down to 3, so 3; a minimum above the
    // rack's size gives 0 and no scan.
    const long long lengths = std::max(longest - shortest + 1, 0);
    for (int length = longest; length >= shortest && ctx.running(); --length) {
        if (!scan_fitting(base, rack, length, ctx, results)) break;
        ctx.progress(fraction_progress(longest - length + 1, lengths, 100));
    }
    return ctx.running();
}

bool search_anagram_tiles(WordBase& base, const TileRack& rack, RunContext& ctx,
                          WordList& results) {
    base.refresh();
    // No word is longer than the base's longest.
    if (rack.size() > static_cast<size_t>(WordBase::kMaxWordLength)) return ctx.running();
    const int length = static_cast<int>(rack.size());
    // An empty rack scans nothing and shows no progress.
    if (length > 0 && scan_fitting(base, rack, length, ctx, results))
        ctx.progress(fraction_progress(1, 1, 100));
    return ctx.running();
}

}  // namespace litomer
