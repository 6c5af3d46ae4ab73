#include "cli/Utf8Edge.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "base/Check.h"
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

namespace {

// Each byte's UTF-8 (at most 3 bytes) in the low bytes of a word, its length
// in the top byte: a character is one store and one step.
const std::array<uint32_t, 256>& utf8_table() {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (int b = 0; b < 256; ++b) {
            const std::string u = cp1251_to_utf8(std::string(1, static_cast<char>(b)));
            LITOMER_CHECK(!u.empty() && u.size() <= 3,
                          "a Windows-1251 byte takes 1 to 3 UTF-8 bytes");
            uint32_t code = static_cast<uint32_t>(u.size()) << 24;
            for (size_t i = 0; i < u.size(); ++i)
                code |= static_cast<uint32_t>(static_cast<unsigned char>(u[i])) << (8 * i);
            t[b] = code;
        }
        return t;
    }();
    return table;
}

}  // namespace

char* put_utf8(std::string_view cp1251, char* dst) {
    static_assert(std::endian::native == std::endian::little, "the UTF-8 bytes stored first");
    const std::array<uint32_t, 256>& table = utf8_table();
    const char* p = cp1251.data();
    const char* const end = p + cp1251.size();
    // Every store writes four bytes, of which the character's stay: the
    // room of the last is utf8_room's one byte more.
    for (; p < end; ++p) {
        const uint32_t code = table[static_cast<unsigned char>(*p)];
        std::memcpy(dst, &code, 4);
        dst += code >> 24;
    }
    return dst;
}

void append_utf8(std::string_view cp1251, std::string& out) {
    const size_t at = out.size();
    out.resize(at + utf8_room(cp1251.size()));
    char* const end = put_utf8(cp1251, out.data() + at);
    out.resize(static_cast<size_t>(end - out.data()));
}

}  // namespace litomer::cli
