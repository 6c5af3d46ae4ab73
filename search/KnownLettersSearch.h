// The known-letters search: every word that holds the given letters, each at
// least as often as given, and any others.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/WordBase.h"
#include "search/RunContext.h"
#include "text/WordList.h"

namespace litomer {

// Searches the lengths n .. longest (both included) while ctx.running(). For
// each length: re-reads the base if it changed on disk, gathers the keys of the
// length's bucket sections (one ctx.pump() before each section), then takes the
// keys from the last to the first: ctx.pump() (a stop seen there ends the
// search before the key is tested), the progress text
// "(" L-n "/" longest-n ")" p "%" with p = 100 - idx*100/count (shown only when
// it differs from the text shown last), and, when the key upper-cased contains
// the letters (contains_letters), appends the key's words, lower-cased, to
// results (find_anagrams_of_key).
//
// letters: the search letters, trimmed and upper-cased by the caller; n: their
// number of characters. The caller does start() before and, on a complete run,
// writes the final fraction_progress(b, b, 100) after presenting the result.
// Returns true when the search ran to its end (the flag still set), false when
// it was stopped. Raises EConvertError for a section name whose length prefix
// is no number (what was found so far stays in results).
bool search_known_letters(WordBase& base, std::string_view letters, int n, int longest,
                          RunContext& ctx, WordList& results);

}  // namespace litomer

namespace litomer {

// The known-letters search with ё and е as one letter, in the letters and in
// the keys: the words of the same lengths in the same order as
// search_known_letters (lengths n .. longest, keys last to first), one
// ctx.pump() per bucket section and per key, "(a/b)100%" after each length.
// letters in any case. Returns true when it ran to its end.
bool search_known_letters_yo(WordBase& base, std::string_view letters, int n, int longest,
                             RunContext& ctx, WordList& results);

}  // namespace litomer
