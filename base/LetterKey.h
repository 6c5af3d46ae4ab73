// The letter key: a word's characters in a fixed order, so that all anagrams
// of a word share one key.
#pragma once

#include <string>
#include <string_view>

namespace litomer {

// A copy of text with its characters in ascending order of their byte value
// read as a signed 8-bit number (every Cyrillic letter before every ASCII
// character). Neither trims nor changes case.
std::string sort_letters(std::string_view text);

// Trim, upper-case (Windows-1251), sort_letters, in this order.
std::string letter_key(std::string_view word);

}  // namespace litomer
