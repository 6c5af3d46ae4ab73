// Phrase anagrams: every way to write all the given letters as words of the
// base.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/WordBase.h"
#include "search/RunContext.h"

namespace litomer {

struct PhraseQuery {
    std::string letters;   // the letter tiles, any case
    int blanks = 0;        // blank tiles, each any one letter (0 or more)
    bool yo_as_e = false;  // ё and е are one letter
    int min_words = 1;     // fewest words in an answer (at least 1)
    int max_words = 3;     // most words (at least min_words)
    int min_length = 1;    // the shortest word the base may give (at least 1)
    // Words every answer holds besides those of the base, any case, each not
    // empty; they take their letters from the tiles first and count among
    // the words.
    std::vector<std::string> with;
    long long limit = 1000;  // the most answers; 0: no limit
    // When set, only the words of the base it keeps (given lower-case, in
    // Windows-1251) may be in an answer; the words of with are not asked.
    std::function<bool(std::string_view word)> keep_word;
};

// Finds every answer: a set of words of the base (each of min_length letters
// or more, a word may come more than once) that together with the words of
// query.with use every tile exactly once, a blank for any one letter (never
// for a hyphen, digit or blank), min_words to max_words words in all. Each
// set of words comes once, whatever their order.
//
// Each answer goes to ctx.found as one line: its words lower-cased, separated
// by one blank, the longer word first and words of one length
// alphabetically (AnswerWordLess). Answers come in the order of their words
// of the base, compared in turn: the first place where two answers differ
// holds the longer word first, or of two words of one length the one first
// in the alphabet (AlphabetLess). The words of query.with are written in
// their places in the line and do not take part in this order.
//
// Runs while ctx.running(): ctx.pump() while it reads the base (before each
// section and key), at every answer and every few thousand steps of the
// search; ctx.progress shows "(a/b)p%" as the first words are tried. Stops
// after query.limit answers. Returns false when ctx's flag was cleared
// before the end, true when it ran to its end or to the limit. Memory: the
// words of the base that fit the tiles, a few bytes over their text each.
// Raises std::logic_error for a query outside the ranges above, EConvertError
// for a section name whose length prefix is no number.
bool search_phrases(WordBase& base, const PhraseQuery& query, RunContext& ctx);

}  // namespace litomer
