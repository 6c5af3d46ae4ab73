/*
 * Turns text in one of five charsets into code points, and code points or raw text into
 * Windows-1251 bytes. One-byte charsets go through byte_char(); UTF-8 has its own strict decoder.
 * The way back reads a reverse table built from cp1251::to_unicode() on first use, where a byte of
 * 0 means that the code page has no such character. decode_to_cp1251() joins both directions
 * without a code point string; when it gives up, decode() and then word_to_cp1251() are the full
 * way.
 */
#include "lexicon/Charset.h"

#include <array>
#include <cstdint>

#include "text/Cp1251Literal.h"
#include "text/Text.h"

namespace litomer::lexicon {

namespace {

// Code points of the bytes 0x80..0xFF.
constexpr std::array<char16_t, 128> kKoi8R = {
    0x2500, 0x2502, 0x250C, 0x2510, 0x2514, 0x2518, 0x251C, 0x2524,  // 80
    0x252C, 0x2534, 0x253C, 0x2580, 0x2584, 0x2588, 0x258C, 0x2590,  // 88
    0x2591, 0x2592, 0x2593, 0x2320, 0x25A0, 0x2219, 0x221A, 0x2248,  // 90
    0x2264, 0x2265, 0x00A0, 0x2321, 0x00B0, 0x00B2, 0x00B7, 0x00F7,  // 98
    0x2550, 0x2551, 0x2552, 0x0451, 0x2553, 0x2554, 0x2555, 0x2556,  // A0
    0x2557, 0x2558, 0x2559, 0x255A, 0x255B, 0x255C, 0x255D, 0x255E,  // A8
    0x255F, 0x2560, 0x2561, 0x0401, 0x2562, 0x2563, 0x2564, 0x2565,  // B0
    0x2566, 0x2567, 0x2568, 0x2569, 0x256A, 0x256B, 0x256C, 0x00A9,  // B8
    0x044E, 0x0430, 0x0431, 0x0446, 0x0434, 0x0435, 0x0444, 0x0433,  // C0
    0x0445, 0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E,  // C8
    0x043F, 0x044F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0436, 0x0432,  // D0
    0x044C, 0x044B, 0x0437, 0x0448, 0x044D, 0x0449, 0x0447, 0x044A,  // D8
    0x042E, 0x0410, 0x0411, 0x0426, 0x0414, 0x0415, 0x0424, 0x0413,  // E0
    0x0425, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E,  // E8
    0x041F, 0x042F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0416, 0x0412,  // F0
    0x042C, 0x042B, 0x0417, 0x0428, 0x042D, 0x0429, 0x0427, 0x042A,  // F8
};

// From 0xA1 up the bytes run parallel to the code points from U+0401, so an offset is enough: 0xB0
// gives 0x0401 + 0x0F = U+0410. The three single bytes tested before it are exceptions to that
// run.
char32_t iso8859_5(unsigned char b) {
    if (b < 0xA1) return b;
    if (b == 0xAD) return 0x00AD;
    if (b == 0xF0) return 0x2116;
    if (b == 0xFD) return 0x00A7;
    return 0x0401 + (b - 0xA1);
}

// The inverse of cp1251::to_unicode(). The array low is indexed by code point and starts zeroed,
// so an entry never written reads as 0, the mark for a character the code page lacks. Code points
// from U+0500 up go to high, which is searched in order instead of indexed.
struct Cp1251Back {
    // The byte of each code point U+0000..U+04FF, then of the few above.
    std::array<unsigned char, 0x500> low{};
    std::array<std::pair<char32_t, unsigned char>, 32> high{};
    int high_count = 0;
    Cp1251Back() {
        for (int b = 1; b < 256; ++b) {
            if (static_cast<char>(b) == kNoCp1251Char) continue;
            const char32_t c = cp1251::to_unicode(static_cast<unsigned char>(b));
            if (c < low.size()) {
                low[c] = static_cast<unsigned char>(b);
            } else {
                high[static_cast<size_t>(high_count++)] = {c, static_cast<unsigned char>(b)};
            }
        }
    }
};

const Cp1251Back& cp1251_back() {
    static const Cp1251Back table;
    return table;
}

std::string lower_ascii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool decode_utf8(std::string_view text, std::u32string& out) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        const unsigned char b = *p;
        if (b < 0x80) {
            out.push_back(b);
            ++p;
            continue;
        }
        int more;
        char32_t c;
        // 0xC0 and 0xC1 could only begin overlong forms, and bytes from 0xF5 up only code points
        // past U+10FFFF; like a stray continuation byte they reach the last branch. For the bytes
        // D0 96, c starts as 0x10, and 0x10 << 6 | 0x16 gives U+0416.
        if (b >= 0xC2 && b <= 0xDF) {
            more = 1;
            c = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            more = 2;
            c = b & 0x0F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            more = 3;
            c = b & 0x07;
        } else {
            return false;
        }
        // The sequence takes more + 1 bytes, and all must be there before p[i] is read: a two-byte
        // lead at the very end has end - p = 1 and fails here.
        if (end - p <= more) return false;
        for (int i = 1; i <= more; ++i) {
            if ((p[i] & 0xC0) != 0x80) return false;
            c = (c << 6) | (p[i] & 0x3F);
        }
        // Overlong forms, surrogates and code points past U+10FFFF.
        if ((more == 2 && c < 0x800) || (more == 3 && c < 0x10000) || c > 0x10FFFF ||
            (c >= 0xD800 && c <= 0xDFFF))
            return false;
        out.push_back(c);
        p += more + 1;
    }
    return true;
}

}  // namespace

std::optional<Charset> charset_named(std::string_view name) {
    const std::string n = lower_ascii(name);
    if (n == "utf-8" || n == "utf8") return Charset::kUtf8;
    if (n == "koi8-r" || n == "koi8r") return Charset::kKoi8R;
    if (n == "microsoft-cp1251" || n == "cp1251" || n == "windows-1251") return Charset::kCp1251;
    if (n == "iso8859-5" || n == "iso-8859-5") return Charset::kIso8859_5;
    if (n == "iso8859-1" || n == "iso-8859-1") return Charset::kIso8859_1;
    return std::nullopt;
}

// The character of byte b in a one-byte charset.
char32_t byte_char(Charset charset, unsigned char b) {
    if (b < 0x80) return b;
    switch (charset) {
        case Charset::kKoi8R:
            return kKoi8R[b - 0x80];
        case Charset::kCp1251:
            return cp1251::to_unicode(b);
        case Charset::kIso8859_5:
            return iso8859_5(b);
        default:
            // In ISO 8859-1 a byte equals its code point. UTF-8 would land here too, so decode()
            // and decode_to_cp1251() branch it off before calling.
            return b;
    }
}

bool decode(Charset charset, std::string_view text, std::u32string& out) {
    if (charset == Charset::kUtf8) return decode_utf8(text, out);
    for (const char ch : text) out.push_back(byte_char(charset, static_cast<unsigned char>(ch)));
    return true;
}

bool decode_to_cp1251(Charset charset, std::string_view text, std::string& out) {
    out.resize(text.size());  // no character takes fewer bytes in any charset
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    size_t n = 0;
    while (p < end) {
        char32_t c = *p;
        if (charset != Charset::kUtf8) {
            c = byte_char(charset, *p);
            ++p;
        } else if (c < 0x80) {
            ++p;
        } else if (c >= 0xC2 && c <= 0xDF && end - p >= 2 && (p[1] & 0xC0) == 0x80) {
            // Two bytes, the whole Cyrillic block among them; longer
            // sequences take the way through decode().
            c = (c & 0x1F) << 6 | (p[1] & 0x3F);
            p += 2;
        } else {
            // False is no verdict on the text: malformed bytes end here, but so does the dash
            // U+2014, which Windows-1251 has but UTF-8 writes in three bytes.
            return false;
        }
        // cp1251_byte() gives a control character back as itself, so those below U+0020 have to be
        // turned into the refusing 0 here.
        const char b = c < 0x20 ? 0 : cp1251_byte(c);
        if (b == 0) return false;
        out[n++] = b;
    }
    // Two-byte characters leave n short of the text's size, and the surplus is cut off only here.
    // After a false return out still has its first length and holds no usable text.
    out.resize(n);
    return true;
}

char cp1251_byte_beyond(char32_t c) {
    if (c < 0x80) return static_cast<char>(c);
    const Cp1251Back& t = cp1251_back();
    if (c < t.low.size()) return static_cast<char>(t.low[c]);
    for (int i = 0; i < t.high_count; ++i)
        if (t.high[static_cast<size_t>(i)].first == c)
            return static_cast<char>(t.high[static_cast<size_t>(i)].second);
    return 0;
}

// One code point makes one byte, so the size is known beforehand. On false only the front of out
// has been written, and its content does not count.
bool word_to_cp1251(std::u32string_view word, std::string& out) {
    out.resize(word.size());
    for (size_t i = 0; i < word.size(); ++i) {
        const char32_t c = word[i];
        const char b = c < 0x20 ? 0 : cp1251_byte(c);
        if (b == 0) return false;
        out[i] = b;
    }
    return true;
}

// The lead byte takes the top bits and each byte after it six more: U+0416 gives 0xC0 | 0x10 and
// 0x80 | 0x16, the bytes D0 96.
void append_utf8(std::u32string_view text, std::string& out) {
    for (const char32_t c : text) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
}

}  // namespace litomer::lexicon
