// The condition of an affix rule: which characters the word must have at
// its end (a suffix) or its start (a prefix) for the rule to apply.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace litomer::lexicon {

class AffixCondition {
  public:
    // Reads a condition in hunspell's notation: "." any character, a
    // character itself, "[abc]" one of these, "[^abc]" any but these. A lone
    // "." stands for no condition. Returns false (leaving *this unchanged)
    // when a bracket is not closed or a class is empty.
    bool parse(std::u32string_view text);

    // True when word ends (at_end) or starts (!at_end) with characters that
    // meet the condition; a word shorter than the condition never does.
    bool holds(std::u32string_view word, bool at_end) const;

    // The number of characters the condition looks at.
    size_t length() const { return positions_.size(); }
    // Whether the outermost position (the last for a suffix, the first for a
    // prefix) takes c; true when the condition looks at no character.
    bool outer_takes(char32_t c, bool at_end) const;
    // The characters the outermost position names in a class or as itself.
    std::u32string outer_named(bool at_end) const;

  private:
    struct Position {
        enum Kind { kAny, kOneOf, kNoneOf } kind = kAny;
        std::u32string chars;  // for kOneOf / kNoneOf
        bool takes(char32_t c) const;
    };
    std::vector<Position> positions_;
};

}  // namespace litomer::lexicon
