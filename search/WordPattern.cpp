#include "search/WordPattern.h"

#include "search/RussianLetters.h"

namespace litomer {

namespace {

unsigned char byte_of(char c) {
    return static_cast<unsigned char>(c);
}

// Adds the character in both cases; with yo_as_e, е and ё bring each other.
void add_letter(std::array<bool, 256>& takes, char c, bool yo_as_e) {
    takes[byte_of(ansi_lower(c))] = true;
    takes[byte_of(ansi_upper(c))] = true;
    if (yo_as_e && upper_letter(c, true) == kUpperE) {
        for (unsigned char b : {kUpperE, kUpperYo}) {
            takes[b] = true;
            takes[byte_of(ansi_lower(static_cast<char>(b)))] = true;
        }
    }
}

}  // namespace

WordPattern::WordPattern(std::string_view text, char unknown, bool yo_as_e) {
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        Sign sign;
        if (c == unknown) {
            sign.takes.fill(true);
        } else if (c == '*') {
            sign.run = true;
            plain_ = false;
        } else if (c == '@' || c == '#') {
            for (int b = 0; b < 256; ++b)
                sign.takes[b] = c == '@' ? is_russian_vowel(static_cast<char>(b))
                                         : is_russian_consonant(static_cast<char>(b));
            plain_ = false;
        } else if (c == '[') {
            const size_t close = text.find(']', i + 1);
            if (close == std::string_view::npos)
                throw PatternError("a letter class has no closing \"]\"");
            std::string_view inside = text.substr(i + 1, close - i - 1);
            const bool negated = !inside.empty() && inside.front() == '^';
            if (negated) inside.remove_prefix(1);
            if (inside.empty()) throw PatternError("an empty letter class matches nothing");
            for (char l : inside) add_letter(sign.takes, l, yo_as_e);
            if (negated)
                for (bool& t : sign.takes) t = !t;
            i = close;
            plain_ = false;
        } else {
            add_letter(sign.takes, c, yo_as_e);
            known_ += static_cast<char>(upper_letter(c, false));
        }
        if (sign.run) {
            ++runs_;
        } else {
            ++fixed_;
        }
        signs_.push_back(sign);
    }
    if (fixed_ == 0) throw PatternError("pattern needs at least one letter or unknown");
    while (head_ < signs_.size() && !signs_[head_].run) ++head_;
    if (runs_ > 0)
        while (!signs_[signs_.size() - 1 - tail_].run) ++tail_;
}

bool WordPattern::matches(std::string_view word) const {
    const size_t n = word.size();
    if (n < fixed_ || (runs_ == 0 && n != fixed_)) return false;
    // The signs at the ends take the characters at the ends: those are
    // looked at first, and most words that do not fit fail there (the word
    // is at least fixed_ long, so the two ends do not overlap).
    const size_t last = signs_.size() - tail_;
    for (size_t k = 0; k < tail_; ++k)
        if (!signs_[last + k].takes[byte_of(word[n - tail_ + k])]) return false;
    for (size_t k = 0; k < head_; ++k)
        if (!signs_[k].takes[byte_of(word[k])]) return false;
    if (runs_ == 0) return true;
    // Glob matching of the middle, from the first run to the last: on a
    // mismatch, the last run takes one more character.
    const size_t w_end = n - tail_;
    size_t s = head_, w = head_;
    size_t run_sign = last, run_word = 0;
    while (w < w_end) {
        if (s < last && signs_[s].run) {
            run_sign = s++;
            run_word = w;
        } else if (s < last && signs_[s].takes[byte_of(word[w])]) {
            ++s;
            ++w;
        } else if (run_sign < last) {
            s = run_sign + 1;
            w = ++run_word;
        } else {
            return false;
        }
    }
    while (s < last && signs_[s].run) ++s;
    return s == last;
}

}  // namespace litomer
