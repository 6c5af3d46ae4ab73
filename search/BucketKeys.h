// The letter keys of one word length, gathered bucket section by bucket
// section, each remembered with the section it came from, so that a search
// turns a key into its words with one lookup in that section instead of
// probing every bucket of the length.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/KeyList.h"
#include "base/WordBase.h"

namespace litomer {

class BucketKeys {
  public:
    // Forgets the keys and starts on the sections of length `length`.
    void start(int length);
    // Appends the keys of the next bucket section (length_index, index =
    // sections gathered so far), in file order; a missing section adds none.
    void gather_next(const IniFile& ini);

    size_t size() const { return keys_.size(); }
    std::string_view operator[](size_t i) const { return keys_[i]; }

    // Appends the words stored under key i, lower-cased, in stored order, to
    // results; returns how many (0 when its value is empty). The same words
    // as base.find_anagrams_of_key, since a key stands in one bucket section
    // only; a key that is not its own letter key of this length (a hand-made
    // entry) is looked up through find_anagrams_of_key itself.
    int append_words(WordBase& base, size_t i, std::vector<std::string>& results) const;

  private:
    int length_ = 0;
    KeyList keys_;
    std::vector<std::string> names_;  // section names, by bucket index
    std::vector<size_t> ends_;        // keys_.size() after each section
};

// Appends the words of an entry's value ("WORD|WORD"), lower-cased, to
// results; returns how many.
int append_words_of_value(std::string_view value, std::vector<std::string>& results);

}  // namespace litomer
