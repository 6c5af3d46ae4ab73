// The terminal's UTF-8 at the edges of the program: what comes in is turned
// into Windows-1251 text, what goes out back into UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace litomer::cli {

// The Windows-1251 text of utf8, or false when it holds a character
// Windows-1251 lacks or bytes that are no UTF-8 (out is then unspecified).
bool from_utf8(std::string_view utf8, std::string& out);

// As from_utf8, raising CliError "<what> holds a character the word base
// cannot hold: <utf8>" instead of returning false.
std::string from_utf8_or_fail(std::string_view utf8, std::string_view what);

std::string to_utf8(std::string_view cp1251);
// Appends the UTF-8 of cp1251 to out (a table of the one conversion, so that
// a hundred thousand words cost no allocation each).
void append_utf8(std::string_view cp1251, std::string& out);
// The most bytes put_utf8 writes for a text of n characters.
constexpr size_t utf8_room(size_t n) {
    return 3 * n + 1;
}
// Writes the UTF-8 of cp1251 at dst, which has room for utf8_room(size)
// bytes (the bytes past the text's own are scratch); returns its end.
char* put_utf8(std::string_view cp1251, char* dst);

}  // namespace litomer::cli
