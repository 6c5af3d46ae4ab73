// "пример"_w: a UTF-8 literal of the source code as Windows-1251 text. The
// conversion happens while the program is compiled; a literal with broken
// UTF-8 or with a character that Windows-1251 lacks does not compile.
//
// Clang 14 crashes on a literal that initialises a class directly, as in
// std::string s("к"_w) or a pair {1, "к"_w}: make it a string by copy
// first (std::string s = "к"_w;). A whole-tree build with Clang finds them.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "text/Utf8Decode.h"

namespace litomer {

namespace cp1251 {
// Unicode code points of the bytes 0x80..0xBF; 0xC0..0xFF are U+0410..U+044F.
inline constexpr std::array<char16_t, 64> kHigh = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
};

constexpr char32_t to_unicode(unsigned char b) {
    if (b < 0x80) return b;
    if (b >= 0xC0) return 0x0410 + (b - 0xC0);
    return kHigh[b - 0x80];
}
}  // namespace cp1251

namespace literals {

// Windows-1251 text fixed at compile time (the bytes lie in static storage,
// a NUL after them). It reads as a std::string_view and converts to
// std::string; + joins it with strings, == compares it with them.
class Cp1251Literal {
  public:
    constexpr explicit Cp1251Literal(std::string_view bytes) : bytes_(bytes) {}

    constexpr std::string_view view() const { return bytes_; }
    constexpr std::size_t size() const { return bytes_.size(); }
    constexpr operator std::string_view() const { return bytes_; }
    operator std::string() const { return std::string(bytes_); }

    friend std::string operator+(Cp1251Literal a, std::string_view b) {
        std::string s;
        s.reserve(a.size() + b.size());
        return s.append(a.bytes_).append(b);
    }
    friend std::string operator+(Cp1251Literal a, const std::string& b) {
        return a + std::string_view(b);
    }
    friend std::string operator+(Cp1251Literal a, const char* b) { return a + std::string_view(b); }
    friend std::string operator+(Cp1251Literal a, char b) { return a + std::string_view(&b, 1); }
    friend std::string operator+(Cp1251Literal a, Cp1251Literal b) { return a + b.bytes_; }
    friend std::string operator+(std::string a, Cp1251Literal b) {
        return std::move(a.append(b.bytes_));
    }
    friend std::string operator+(const char* a, Cp1251Literal b) { return std::string(a) + b; }
    friend std::string operator+(char a, Cp1251Literal b) { return std::string(1, a) + b; }
    friend constexpr bool operator==(Cp1251Literal a, std::string_view b) { return a.bytes_ == b; }

  private:
    std::string_view bytes_;
};

namespace detail {

// The bytes of a string literal as a template argument.
template <std::size_t N>
struct Utf8Source {
    char bytes[N]{};
    consteval Utf8Source(const char (&s)[N]) {
        for (std::size_t i = 0; i < N; ++i) bytes[i] = s[i];
    }
    static constexpr std::size_t size = N - 1;  // without the closing NUL
};

// Converts source into out (when given) and returns the length: a UTF-8
// sequence that is broken, or a code point Windows-1251 cannot hold, throws,
// which stops the compilation.
template <std::size_t N>
consteval std::size_t convert(const Utf8Source<N>& source, char* out) {
    std::size_t length = 0;
    std::size_t i = 0;
    while (i < source.size) {
        const char32_t u = utf8::decode(std::string_view(source.bytes, source.size), i);
        if (u == utf8::kMalformed) throw "_w: not UTF-8";
        int byte = -1;
        for (int b = 0; b < 256 && byte < 0; ++b) {
            if (cp1251::to_unicode(static_cast<unsigned char>(b)) == u) byte = b;
        }
        if (byte < 0) throw "_w: a character Windows-1251 lacks";
        if (out) out[length] = static_cast<char>(byte);
        ++length;
    }
    return length;
}

// The converted bytes of one literal, a NUL after them.
template <std::size_t N>
struct Cp1251Bytes {
    char bytes[N + 1]{};
};

template <Utf8Source S>
consteval auto converted() {
    Cp1251Bytes<convert(S, nullptr)> text;
    convert(S, text.bytes);
    return text;
}

// One array per literal, made by the compiler.
template <Utf8Source S>
inline constexpr auto kBytes = converted<S>();

}  // namespace detail

template <detail::Utf8Source S>
consteval Cp1251Literal operator""_w() {
    return Cp1251Literal(
        std::string_view(detail::kBytes<S>.bytes, sizeof(detail::kBytes<S>.bytes) - 1));
}

}  // namespace literals
}  // namespace litomer
