// The condition of an affix rule: which characters the word must have at
// its end (a suffix) or its start (a prefix) for the rule to apply.
#pragma once

#include <array>
#include <cstdint>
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
    // Whether the outermost position takes the Windows-1251 byte b.
    bool outer_takes_byte(unsigned char b, bool at_end) const;
    // The Windows-1251 bytes whose characters position i (from the start,
    // below length()) takes, bit b & 63 of word b >> 6 for byte b.
    const std::array<uint64_t, 4>& byte_set(size_t i) const { return positions_[i].bytes; }

  private:
    struct Position {
        enum Kind { kAny, kOneOf, kNoneOf } kind = kAny;
        std::u32string chars;  // for kOneOf / kNoneOf
        // The Windows-1251 bytes whose characters it takes, a bit each.
        std::array<uint64_t, 4> bytes{};
        bool takes(char32_t c) const;
        bool takes_byte(unsigned char b) const { return (bytes[b >> 6] >> (b & 63)) & 1; }
        void set_bytes();
    };
    std::vector<Position> positions_;
};

}  // namespace litomer::lexicon
