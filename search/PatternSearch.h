// The pattern search with runs, classes and ё read as е: every word that fits
// a WordPattern.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/WordBase.h"
#include "search/RunContext.h"
#include "search/WordPattern.h"
#include "text/WordList.h"

namespace litomer {

// What the search needs besides the pattern.
struct PatternQuery {
    std::string excluded;  // letters no fitting word holds (any case)
    bool yo_as_e = false;  // ё and е one letter for the excluded letters and the keys
    int longest = 0;       // the longest word length: where a pattern with a run ends
};

// The lengths of the pattern (its length; with a run, min_length() up to
// query.longest), shortest first; within a length the keys in key-list order
// that hold the pattern's known letters and none of the excluded ones, their
// words in stored order; each word that fits the pattern is appended to
// results, lower-cased, and reported through ctx.found(word). Runs while
// ctx.running() (one ctx.pump() per bucket section and per key); "(a/b)100%"
// after each length. Returns true when it ran to its end. Raises
// EConvertError for a section name whose length prefix is no number.
bool search_pattern(WordBase& base, const WordPattern& pattern, const PatternQuery& query,
                    RunContext& ctx, WordList& results);

}  // namespace litomer
