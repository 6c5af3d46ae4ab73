// The one UTF-8 decoder of the program: the conversion to Windows-1251, the
// add file's test of its encoding and the "..."_w literal all read UTF-8
// through it, so they agree on what is UTF-8 and what is not.
#pragma once

#include <cstddef>
#include <string_view>

namespace litomer::utf8 {

// What decode returns for a malformed sequence.
inline constexpr char32_t kMalformed = 0xFFFFFFFF;

// Decodes the character that begins at s[i] (i < s.size()) and moves i past
// it. Strict, as the Unicode standard defines well-formed UTF-8: no overlong
// form (no lead byte C0 or C1, no E0 80..9F, no F0 80..8F), no surrogate
// (ED A0..BF), nothing above U+10FFFF (no F4 90.., no lead byte F5..FF), no
// continuation byte (80..BF) as a lead, no sequence cut short. A malformed
// sequence gives kMalformed and moves i past its longest start that could
// still have been well formed (at least one byte), so that every malformed
// stretch counts once and the next character is read as it is.
constexpr char32_t decode(std::string_view s, std::size_t& i) {
    const auto byte = [&s](std::size_t at) { return static_cast<unsigned char>(s[at]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the bounds of the second byte
    char32_t u = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        u = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        u = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;   // overlong below
        if (lead == 0xED) high = 0x9F;  // surrogates above
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        u = lead & 0x07;
        if (lead == 0xF0) low = 0x90;   // overlong below
        if (lead == 0xF4) high = 0x8F;  // beyond U+10FFFF above
    } else {
        ++i;
        return kMalformed;
    }
    std::size_t k = 1;
    for (; k < length && i + k < s.size(); ++k) {
        const unsigned char next = byte(i + k);
        const bool fits = k == 1 ? next >= low && next <= high : (next & 0xC0) == 0x80;
        if (!fits) break;
        u = (u << 6) | (next & 0x3F);
    }
    i += k;
    return k == length ? u : kMalformed;
}

// True when all of s is well-formed UTF-8.
constexpr bool is_valid(std::string_view s) {
    for (std::size_t i = 0; i < s.size();)
        if (decode(s, i) == kMalformed) return false;
    return true;
}

}  // namespace litomer::utf8
