/*
 * Converts between Windows-1251 bytes and UTF-8, and trims, changes case and reads numbers on the
 * one-byte form. On the way to UTF-8, to_unicode gives the code point of a byte, written as one to
 * three bytes. On the way back, utf8::decode reads a code point and from_unicode finds its byte,
 * first in a table built on first use, then by a search of kHigh. That table is the only state
 * kept between calls.
 */
#include "text/Text.h"

#include <array>
#include <cerrno>
#include <cstdint>

#include "text/Utf8Decode.h"

namespace litomer {

namespace {

using cp1251::kHigh;
using cp1251::to_unicode;

// Windows-1251 byte of each code point below 0x500 (0 where there is none).
struct UnicodeTable {
    // A 0 can mean "none" only because from_unicode answers code points below 0x80 before looking
    // here.
    std::array<unsigned char, 0x500> from_unicode{};
    UnicodeTable() {
        for (int b = 0; b < 256; ++b) {
            char32_t u = to_unicode(static_cast<unsigned char>(b));
            if (u < from_unicode.size()) from_unicode[u] = static_cast<unsigned char>(b);
        }
    }
};

const UnicodeTable& tables() {
    static const UnicodeTable t;
    return t;
}

unsigned char from_unicode(char32_t u) {
    if (u < 0x80) return static_cast<unsigned char>(u);
    const auto& t = tables();
    if (u < t.from_unicode.size() && t.from_unicode[u] != 0) return t.from_unicode[u];
    // Finds the code points past the end of the table: U+20AC is kHigh[8] and gives 0x88.
    for (int i = 0; i < 64; ++i)
        if (kHigh[i] == u) return static_cast<unsigned char>(0x80 + i);
    return '?';
}

std::string utf8_of(const std::string& cp1251) {
    return cp1251_to_utf8(cp1251);
}

}  // namespace

// The base is initialised before message_, so the UTF-8 form is made while the argument still
// holds its text.
Exception::Exception(std::string message_cp1251)
    : std::runtime_error(utf8_of(message_cp1251)), message_(std::move(message_cp1251)) {}

std::string Trim(std::string_view s) {
    // The bytes are compared as unsigned: where char is signed, Cyrillic letters would be negative
    // and be trimmed as blanks.
    size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= 0x20) ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= 0x20) --e;
    return std::string(s.substr(b, e - b));
}

std::string AnsiUpperCase(std::string_view s) {
    std::string r(s);
    for (char& c : r) c = ansi_upper(c);
    return r;
}

std::string AnsiLowerCase(std::string_view s) {
    std::string r(s);
    for (char& c : r) c = ansi_lower(c);
    return r;
}

bool TryStrToInt(std::string_view s, int& value) {
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    bool neg = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
    int base = 10;
    if (i < s.size() && s[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    if (i >= s.size()) return false;
    int64_t v = 0;
    for (; i < s.size(); ++i) {
        int d;
        char c = s[i];
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return false;
        v = v * base + d;
        // Stopping here keeps v * base + d within 64 bits on the next turn, however many digits
        // follow.
        if (v > (int64_t{1} << 32)) return false;
    }
    if (neg) v = -v;
    // Hexadecimal without a minus is a 32-bit pattern: $FFFFFFFF gives -1, while decimal
    // 4294967295 fails the range check below. With a minus, -$80000000 is the lowest value
    // accepted.
    if (base == 16 && !neg && v <= 0xFFFFFFFFLL) v = static_cast<int32_t>(static_cast<uint32_t>(v));
    if (v < INT32_MIN || v > INT32_MAX) return false;
    value = static_cast<int>(v);
    return true;
}

int StrToInt(std::string_view s) {
    int v = 0;
    if (!TryStrToInt(s, v))
        throw EConvertError("'" + std::string(s) + "' is not a valid integer value");
    return v;
}

std::string IntToStr(long long v) {
    return std::to_string(v);
}

std::string ChangeFileExt(std::string_view path, std::string_view ext) {
    size_t slash = path.find_last_of('/');
    size_t dot = path.find_last_of('.');
    // A dot in a directory name does not count: v1.2/base with .bak becomes v1.2/base.bak.
    size_t stem_end =
        (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash))
            ? dot
            : path.size();
    return std::string(path.substr(0, stem_end)) + std::string(ext);
}

std::string cp1251_to_utf8(std::string_view s) {
    std::string out;
    out.reserve(s.size() * 2);
    for (char ch : s) {
        char32_t u = to_unicode(static_cast<unsigned char>(ch));
        if (u < 0x80) {
            out += static_cast<char>(u);
        } else if (u < 0x800) {
            // Byte 0xE0 is U+0430: the upper bits give 0xC0 | 0x10 = 0xD0, the low six 0x80 | 0x30
            // = 0xB0.
            out += static_cast<char>(0xC0 | (u >> 6));
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (u >> 12));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return out;
}

size_t utf8_to_cp1251(std::string_view s, std::string& out, char missing) {
    size_t failed = 0;
    for (size_t i = 0; i < s.size();) {
        const unsigned char b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            out += static_cast<char>(b);
            ++i;
            continue;
        }
        const char32_t u = utf8::decode(s, i);
        // from_unicode gives '?' for a character the code page lacks.
        const unsigned char c = u == utf8::kMalformed ? '?' : from_unicode(u);
        // A real question mark is ASCII and was copied above, so '?' here can only mean a failure.
        if (c == '?') {
            out += missing;
            ++failed;
        } else {
            out += static_cast<char>(c);
        }
    }
    return failed;
}

std::string utf8_to_cp1251(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    utf8_to_cp1251(s, out, '?');
    return out;
}

}  // namespace litomer
