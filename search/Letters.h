// Letter tests of the searches: multiset inclusion and "no common letter".
//
// Both compare bytes exactly (Windows-1251 text, one byte a character), so the
// callers pass texts of the same case. The prepared classes do the same tests
// for one set of letters against many keys without allocating per key.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace litomer {

// True when every character of letters occurs in key at least as many times
// as in letters (empty letters: always true). Allocates nothing.
bool contains_letters(std::string_view key, std::string_view letters);

// True when letters is empty or no character of letters occurs in word.
bool lacks_letters(std::string_view word, std::string_view letters);

// contains_letters for one fixed text of letters and many keys.
class LetterMultiset {
  public:
    explicit LetterMultiset(std::string_view letters);

    // contains_letters(key, letters).
    bool contained_in(std::string_view key) const;
    // contains_letters(AnsiUpperCase(key), letters), without the copy.
    bool contained_in_upper(std::string_view key) const;

    size_t size() const { return total_; }

    // False when a key with that letter_mask cannot hold the letters (for
    // upper-case letters, as the searches pass them); a quick test before
    // the exact one.
    bool may_be_in(uint32_t key_letters) const { return (key_letters & mask_) == mask_; }
    // The bits may_be_in asks of a key's letter_mask.
    uint32_t mask() const { return mask_; }
    // contained_in_upper(key), for a key whose letter_mask passed may_be_in.
    // When every letter is one of А..Я, a key of Russian letters only holds
    // those given once by its mask alone: only those given more than once
    // (a few at most) are counted in it.
    bool contained_in_upper_after_mask(std::string_view key) const;

  private:
    template <bool Upper>
    bool test(std::string_view key) const;

    std::array<int32_t, 256> need_{};
    size_t total_ = 0;
    uint32_t mask_ = 0;
    // Every letter one of А..Я, and at most kMostRepeated of them given
    // more than once: repeated_ holds those, with how many times each.
    static constexpr size_t kMostRepeated = 4;
    struct Repeated {
        unsigned char letter = 0;
        int32_t times = 0;
    };
    bool plain_ = false;
    size_t repeated_count_ = 0;
    std::array<Repeated, kMostRepeated> repeated_{};
    // Working counts, restored after every test.
    mutable std::array<int32_t, 256> left_{};
};

// lacks_letters for one fixed text of letters and many words.
class LetterSet {
  public:
    explicit LetterSet(std::string_view letters);

    // lacks_letters(word, letters).
    bool lacked_by(std::string_view word) const;
    // lacks_letters(AnsiUpperCase(word), letters), without the copy.
    bool lacked_by_upper(std::string_view word) const;

  private:
    std::array<bool, 256> in_{};
    bool empty_ = true;
};

}  // namespace litomer
