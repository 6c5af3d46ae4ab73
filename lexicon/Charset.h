// The character sets a hunspell dictionary may be written in (its SET line),
// decoded to Unicode code points, and the way back to Windows-1251.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace litomer::lexicon {

enum class Charset { kUtf8, kKoi8R, kCp1251, kIso8859_5, kIso8859_1 };

// The charset a SET line names (case-blind; "microsoft-cp1251" and
// "windows-1251" are the same), or nothing for a name this reader does not
// know.
std::optional<Charset> charset_named(std::string_view name);

// Decodes text in charset to code points, appended to out. False when the
// text is not valid in it (malformed UTF-8); out then holds what was decoded.
bool decode(Charset charset, std::string_view text, std::u32string& out);

// The Windows-1251 byte of a code point, or 0 when the code page lacks it
// (NUL itself is no character of a word either).
char cp1251_byte_beyond(char32_t c);  // for c outside ASCII and А..я
inline char cp1251_byte(char32_t c) {
    if (c < 0x80) return static_cast<char>(c);
    if (c >= 0x410 && c <= 0x44F) return static_cast<char>(0xC0 + (c - 0x410));
    return cp1251_byte_beyond(c);
}

// The word's Windows-1251 text in out (replaced), or false when a character
// of it is one the code page lacks or a control character (below U+0020).
bool word_to_cp1251(std::u32string_view word, std::string& out);

// The text's Windows-1251 bytes in out (replaced) when decode() would give
// characters word_to_cp1251() takes; false otherwise (also for text that is
// not valid in charset), and decode() then tells which. A shortcut past the
// code points for the common word.
bool decode_to_cp1251(Charset charset, std::string_view text, std::string& out);

// Appends the code points as UTF-8.
void append_utf8(std::u32string_view text, std::string& out);

}  // namespace litomer::lexicon
