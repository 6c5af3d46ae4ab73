// Which words a search keeps by their grammar: the game rule and tag filters.
//
// The game rule ("для игр") takes a word that has a parse that is a common
// noun in the nominative singular, or in the nominative plural when the noun
// has no singular (Pltm: ножницы); a parse marked Name, Surn, Patr, Geox, Orgn,
// Trad, Abbr or Init does not count. A tag filter is a set of grammemes that
// one parse must all have (NOUN,nomn,sing; INFN); of several sets any may
// match. With both, one parse must pass the game rule and hold one of the sets.
#pragma once

#include <string_view>
#include <vector>

#include "grammar/Dictionary.h"
#include "grammar/GrammemeSet.h"

namespace litomer::grammar {

// The grammemes named in list, comma-separated OpenCorpora names ("NOUN,nomn,sing";
// blanks around names are allowed). Raises GrammarError naming the first name the
// dictionary does not know, or when the list names none.
GrammemeSet parse_grammemes(const Dictionary& dictionary, std::string_view list);

// Whether the tag passes the game rule (above).
bool game_tag(const Dictionary& dictionary, uint32_t tag);

class GrammarFilter {
  public:
    // Keeps every word (no rule, no set).
    GrammarFilter() = default;
    // dictionary must outlive the filter. Raises GrammarError when the
    // dictionary lacks a grammeme the game rule names.
    GrammarFilter(const Dictionary& dictionary, bool game, std::vector<GrammemeSet> sets);

    // Whether the filter keeps only some words (a rule or a set is given).
    bool active() const { return dictionary_ != nullptr; }
    // Whether word (Windows-1251, any case) is kept: true for every word when
    // the filter is not active.
    bool accepts(std::string_view word) const {
        if (!dictionary_) return true;
        if (game_words_first_ && !dictionary_->may_be_game_word(word)) return false;
        return dictionary_->any_tag(word, [this](uint32_t tag) { return tag_ok_[tag] != 0; });
    }

  private:
    const Dictionary* dictionary_ = nullptr;
    std::vector<unsigned char> tag_ok_;  // per tag: a parse with it is kept
    // The game rule is on and the file's game-word set holds every word it
    // can keep: a word the set surely lacks needs no lookup.
    bool game_words_first_ = false;
};

}  // namespace litomer::grammar
