// A word pattern: one sign a letter of the word, with signs for any letter,
// letter classes and runs.
//
//   the unknown-letter character (chosen by the user, "+" by default)
//            any one character
//   *        any run of characters, also none
//   [абв]    one of these letters;  [^абв]  any character but these
//   @        a Russian vowel (а е ё и о у ы э ю я);  #  a Russian consonant
//            (ь and ъ are neither)
//   any other character stands for itself, in either case.
// The unknown-letter character is read first: chosen as "*", it is one
// character, not a run. With ё read as е, every sign that takes one of them
// takes the other as well.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "text/Text.h"

namespace litomer {

// A pattern that cannot be read; the message says why (Windows-1251).
class PatternError : public Exception {
  public:
    using Exception::Exception;
};

class WordPattern {
  public:
    // Reads text (Windows-1251). Raises PatternError for an empty class
    // ("[]", "[^]"), a class without its "]", and a pattern with no sign
    // that takes a character (empty, or runs only).
    WordPattern(std::string_view text, char unknown, bool yo_as_e);

    // True when word (any case) fits the pattern as a whole.
    bool matches(std::string_view word) const;

    // The number of characters the signs other than runs take: the length
    // of every fitting word without a run, the least length with one.
    int min_length() const { return static_cast<int>(fixed_); }
    bool has_run() const { return runs_ > 0; }
    // The letters the pattern gives as themselves, upper-cased, each as
    // often as given: every fitting word holds them.
    const std::string& known_letters() const { return known_; }
    // True when the pattern holds no run, class, vowel or consonant sign:
    // letters and unknown letters only.
    bool plain() const { return plain_; }

  private:
    struct Sign {
        bool run = false;
        std::array<bool, 256> takes{};
    };
    std::vector<Sign> signs_;
    size_t fixed_ = 0;
    size_t runs_ = 0;
    // The signs before the first run and those after the last (none with
    // no run): each takes one character at its end of the word.
    size_t head_ = 0;
    size_t tail_ = 0;
    std::string known_;
    bool plain_ = true;
};

}  // namespace litomer
