// The words a phrase anagram may be built of: every word of the base that
// the rack can build by itself, held in one text buffer and kept in answer
// order, with a way to find the words of a given set of letters.
//
// Answer order: longer words first; words of one length alphabetically
// (AlphabetLess).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/WordBase.h"
#include "search/RunContext.h"
#include "search/TileRack.h"

namespace litomer {

// Alphabetical order of lower-case Windows-1251 words: the Russian alphabet
// with ё right after е, every other character by its code (so digits and
// Latin letters come before Cyrillic); a word before the longer words it
// begins.
bool AlphabetLess(std::string_view a, std::string_view b);

// The order of the words of an answer, and of the words a phrase is built
// of: the longer word first, words of one length by AlphabetLess.
bool AnswerWordLess(std::string_view a, std::string_view b);

class PhraseWords {
  public:
    // Gathers every word of min_length letters or more (at least 1) that
    // fits the rack (TileRack::fits) and that keep (when set) keeps,
    // lower-cased, each with its folded key:
    // its characters upper-cased, with yo_as_e ё as е, in letter-key order.
    // Walks the lengths of the base as the letter searches do (ctx.pump()
    // before each section and key). Returns false when ctx's flag was
    // cleared (the words then are some of them). Raises EConvertError for a
    // section name whose length prefix is no number.
    bool gather(WordBase& base, const TileRack& rack, int min_length, bool yo_as_e,
                const std::function<bool(std::string_view)>& keep, RunContext& ctx);

    size_t size() const { return offset_.size(); }
    // The i-th word in answer order, lower-case; its folded key; its length.
    std::string_view word(size_t i) const { return {text_.data() + offset_[i], length_[i]}; }
    std::string_view key(size_t i) const { return {keys_.data() + offset_[i], length_[i]}; }
    int length(size_t i) const { return length_[i]; }
    // The index of the first word of length at most n (size() when none).
    size_t first_at_most(int n) const;
    // The indices of the words whose folded key is key, ascending.
    std::pair<const uint32_t*, const uint32_t*> with_key(std::string_view key) const;

    // One past the index of the last word whose key holds the folded
    // character c (0 when none does).
    size_t end_of_letter(unsigned char c) const { return end_of_letter_[c]; }

    // The folded key of a word (any case), as gather makes it.
    static std::string folded_key(std::string_view word, bool yo_as_e);

  private:
    std::string text_;  // the words, lower-case, one after another
    std::string keys_;  // their folded keys, at the same offsets
    std::vector<uint32_t> offset_;
    std::vector<uint8_t> length_;
    std::vector<uint32_t> by_key_;  // indices by (length, key, index)
    std::array<size_t, 256> end_of_letter_{};
};

}  // namespace litomer
