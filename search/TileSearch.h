// Searches over a rack of letter tiles with blanks: the words one can build
// from some of the tiles, and the words that take all of them.
#pragma once

#include <string>
#include <vector>

#include "base/WordBase.h"
#include "search/RunContext.h"
#include "search/TileRack.h"
#include "text/WordList.h"

namespace litomer {

// Every word whose letters all fit the rack (TileRack::fits), of min_length
// letters or more: the longest words first (lengths rack.size() down to
// min_length), within a length in key-list order, the words of a key in
// stored order, lower-cased, appended to results. Runs while ctx.running();
// ctx.progress shows "(done/lengths)100%" after each length. Returns true when
// it ran to its end. Raises EConvertError for a section name whose length
// prefix is no number.
bool search_from_letters(WordBase& base, const TileRack& rack, int min_length, RunContext& ctx,
                         WordList& results);

// Every word that takes every tile of the rack: the words of rack.size()
// letters that fit it, in key-list order. Otherwise as search_from_letters.
bool search_anagram_tiles(WordBase& base, const TileRack& rack, RunContext& ctx, WordList& results);

}  // namespace litomer
