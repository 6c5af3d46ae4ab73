// The letter key: a word's characters in a fixed order, so that all anagrams
// of a word share one key.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "text/Text.h"

namespace litomer {

// A copy of text with its characters in ascending order of their byte value
// read as a signed 8-bit number (every Cyrillic letter before every ASCII
// character). Neither trims nor changes case.
std::string sort_letters(std::string_view text);

// Trim, upper-case (Windows-1251), sort_letters, in this order.
std::string letter_key(std::string_view word);

// A summary of which characters text holds, upper-cased: bit (byte mod 32) of
// each, so each of А..Я has a bit of its own. A text that holds every
// character of another has every bit of the other's summary; the searches
// use it to pass over keys without testing them.
inline uint32_t letter_mask(std::string_view text) {
    uint32_t mask = 0;
    for (char c : text) mask |= 1u << (static_cast<unsigned char>(ansi_upper(c)) & 31);
    return mask;
}

}  // namespace litomer
