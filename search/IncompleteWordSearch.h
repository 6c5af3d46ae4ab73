// The incomplete-word search: every word that fits a pattern in which one
// chosen character stands for each unknown letter.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/WordBase.h"
#include "search/RunContext.h"
#include "text/WordList.h"

namespace litomer {

// True when word has the pattern's length and, at every position, either the
// pattern holds the unknown-letter character (exact byte) or the word holds the
// pattern's character lower-cased (Windows-1251). Words come lower-case from
// the base, so the known letters of the pattern match in either case.
bool fits_pattern(std::string_view word, std::string_view pattern, char unknown);

// What the search needs from the fields, taken once when it starts.
struct IncompleteWordQuery {
    std::string pattern;        // as typed, not trimmed; holds `unknown`
    char unknown = '+';         // the unknown-letter character
    std::string excluded;       // excluded letters, upper-cased
    bool use_excluded = false;  // the "no such letters" switch
};

// Runs the three phases over the words of the pattern's length while
// ctx.running():
//  1. gathers the keys of the length's bucket sections: before each section
//     ctx.pump() and "(1/3)p%", p = k*100/sections;
//  2. for each key, in key-list order, that holds the pattern's known letters
//     (upper-cased, contains_letters) and, with use_excluded, none of the
//     excluded ones (lacks_letters): ctx.pump(), "(2/3)p%", p = k*100/keys,
//     and the key's words go to a private candidate list;
//  3. for each candidate: ctx.pump(), "(3/3)p%", p = k*100/candidates; a word
//     that fits the pattern is appended to `fitted` and reported through
//     ctx.found(word).
// A progress text is shown only when it differs from the one shown last. A
// stop seen at a pump ends the search at once: `fitted` then holds exactly the
// words that fitted so far (the caller may pass the shared result list here,
// so a stop presents only those). Returns true when the search ran to its end.
// Raises EConvertError for a section name whose length prefix is no number.
// The caller handles the empty pattern and the pattern without the unknown
// character (a plain anagram lookup).
bool search_incomplete_word(WordBase& base, const IncompleteWordQuery& query, RunContext& ctx,
                            WordList& fitted);

}  // namespace litomer
