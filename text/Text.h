// Windows-1251 text: the string routines every layer uses.
//
// Inside the program a user text is a std::string of Windows-1251 bytes, one
// byte a character, exactly as stored in the word base. Conversion to and from
// Unicode (UTF-8) happens only through cp1251_to_utf8 / utf8_to_cp1251.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include "text/Cp1251Literal.h"

namespace litomer {

// Base of the errors the program shows in its standard error box. The message
// is Windows-1251 text; what() gives the same text as UTF-8.
class Exception : public std::runtime_error {
  public:
    explicit Exception(std::string message_cp1251);
    const std::string& message() const { return message_; }

  private:
    std::string message_;
};

// A text that is no integer: "'%s' is not a valid integer value".
class EConvertError : public Exception {
  public:
    using Exception::Exception;
};

// The word base could not be written: "Unable to write to %s". reason() is
// the system's word for why (as strerror gives it, in English), empty when
// the message says it already; the window shows the message alone.
class EIniFileException : public Exception {
  public:
    using Exception::Exception;
    EIniFileException(std::string message_cp1251, std::string reason)
        : Exception(std::move(message_cp1251)), reason_(std::move(reason)) {}
    const std::string& reason() const { return reason_; }

  private:
    std::string reason_;
};

namespace detail {
struct CaseTable {
    unsigned char upper[256];
    unsigned char lower[256];
};
constexpr CaseTable make_case_table() {
    CaseTable t{};
    for (int i = 0; i < 256; ++i) t.upper[i] = t.lower[i] = static_cast<unsigned char>(i);
    auto pair = [&t](int up, int low) {
        t.upper[low] = static_cast<unsigned char>(up);
        t.lower[up] = static_cast<unsigned char>(low);
    };
    for (int c = 'A'; c <= 'Z'; ++c) pair(c, c + 32);
    for (int c = 0xC0; c <= 0xDF; ++c) pair(c, c + 32);
    const int pairs[][2] = {{0x80, 0x90}, {0x81, 0x83}, {0x8A, 0x9A}, {0x8C, 0x9C}, {0x8D, 0x9D},
                            {0x8E, 0x9E}, {0x8F, 0x9F}, {0xA1, 0xA2}, {0xA3, 0xBC}, {0xA5, 0xB4},
                            {0xA8, 0xB8}, {0xAA, 0xBA}, {0xAF, 0xBF}, {0xB2, 0xB3}, {0xBD, 0xBE}};
    for (auto& p : pairs) pair(p[0], p[1]);
    return t;
}
inline constexpr CaseTable kCase = make_case_table();
}  // namespace detail

// The character of the other case by the Windows-1251 rules (a-z, а-я, ё and
// the other Cyrillic letters of the code page); any other byte is returned as is.
inline char ansi_upper(char c) {
    return static_cast<char>(detail::kCase.upper[static_cast<unsigned char>(c)]);
}
inline char ansi_lower(char c) {
    return static_cast<char>(detail::kCase.lower[static_cast<unsigned char>(c)]);
}

// A copy without the bytes 0x00..0x20 at both ends.
std::string Trim(std::string_view s);
// Upper / lower case by the Windows-1251 rules, byte by byte.
std::string AnsiUpperCase(std::string_view s);
std::string AnsiLowerCase(std::string_view s);

// Strict conversion: optional blanks before, an optional sign, decimal digits
// (or $/0x hexadecimal), nothing after, within the 32-bit range.
// Raises EConvertError "'<s>' is not a valid integer value" otherwise.
int StrToInt(std::string_view s);
// As StrToInt, but reports failure instead of raising; value is untouched then.
bool TryStrToInt(std::string_view s, int& value);
std::string IntToStr(long long v);

// The path with its extension (after the last '.' of the file name) replaced
// by ext, which includes its dot; a name without extension gets ext appended.
std::string ChangeFileExt(std::string_view path, std::string_view ext);

// The one conversion between Windows-1251 and Unicode. A character that
// Windows-1251 lacks becomes '?'; so does each malformed stretch of UTF-8
// (read strictly, see utf8::decode: no overlong forms, no surrogates).
std::string cp1251_to_utf8(std::string_view s);
std::string utf8_to_cp1251(std::string_view s);

// Stands in Windows-1251 text for a character the code page lacks: the byte
// 0x98, the one to which Windows-1251 assigns no character. It is no blank,
// so trimming keeps it; the base stores no word that holds it, so a word
// holding it is refused and a search for it finds nothing.
inline constexpr char kNoCp1251Char = '\x98';
// True when text holds kNoCp1251Char: something typed could not be read.
inline bool holds_no_cp1251_char(std::string_view text) {
    return text.find(kNoCp1251Char) != std::string_view::npos;
}
// As utf8_to_cp1251, appending to out; each character the code page lacks and
// each malformed stretch of UTF-8 becomes `missing`. Returns how many did (0: converted
// whole).
size_t utf8_to_cp1251(std::string_view s, std::string& out, char missing);

}  // namespace litomer
