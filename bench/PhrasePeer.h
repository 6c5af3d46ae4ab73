// What the phrase-anagram rows need besides the runs themselves: the
// headword list, and answers of litomer-cli and of Debian's `an` brought to
// one form so that their sets can be compared.
#pragma once

#include <set>
#include <string>

namespace litomer::bench {

// Writes the headwords of a hunspell dictionary (each entry's stem, before
// "/"; the count on the first line is left out) to cp1251_out in
// Windows-1251 and to utf8_out in UTF-8, one a line, the same words in both;
// a stem Windows-1251 cannot hold is left out of both. Returns the count.
// Raises std::runtime_error when a file cannot be read or written.
size_t write_headwords(const std::string& dic, const std::string& cp1251_out,
                       const std::string& utf8_out);

// The answers of text (UTF-8, one a line, words separated by blanks) as a
// set: each lower-cased, ё read as е, its words sorted and joined by one
// blank. With drop_yi, answers holding й are left out (an reads й as и).
std::set<std::string> answer_set(const std::string& text, bool drop_yi);

}  // namespace litomer::bench
