/*
 * Sorts a word's normalised bytes, repeats kept, so anagrams get equal keys.
 */
#include "base/LetterKey.h"

#include <algorithm>

#include "text/Text.h"

namespace litomer {

std::string sort_letters(std::string_view text) {
    std::string s(text);
    // Signed byte order: Cyrillic (0x80..0xFF) before ASCII.
    std::sort(s.begin(), s.end(), [](char a, char b) {
        return static_cast<signed char>(a) < static_cast<signed char>(b);
    });
    return s;
}

std::string letter_key(std::string_view word) {
    // Upper-casing comes before sorting: "aB" gives "AB", but sorted first it would end as "BA".
    return sort_letters(AnsiUpperCase(Trim(word)));
}

}  // namespace litomer
