#include "cli/Utf8Edge.h"

#include <array>

#include "cli/CliError.h"
#include "text/Text.h"

namespace litomer::cli {

bool from_utf8(std::string_view utf8, std::string& out) {
    out.clear();
    return utf8_to_cp1251(utf8, out, kNoCp1251Char) == 0;
}

std::string from_utf8_or_fail(std::string_view utf8, std::string_view what) {
    std::string out;
    if (!from_utf8(utf8, out))
        throw CliError(std::string(what) +
                       " holds a character the word base cannot hold: " + std::string(utf8));
    return out;
}

std::string to_utf8(std::string_view cp1251) {
    return cp1251_to_utf8(cp1251);
}

void append_utf8(std::string_view cp1251, std::string& out) {
    static const std::array<std::string, 256> table = [] {
        std::array<std::string, 256> t;
        for (int b = 0; b < 256; ++b) t[b] = cp1251_to_utf8(std::string(1, static_cast<char>(b)));
        return t;
    }();
    for (char c : cp1251) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            out += c;
        } else {
            out += table[b];
        }
    }
}

}  // namespace litomer::cli
