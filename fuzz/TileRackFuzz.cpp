// Fuzzes the tile rack of the "from" and blank-tile searches: any letters and
// blank tiles against any keys, with and without ё read as е. Nothing may
// crash; fits() must agree with a plain count of the tiles, must give the
// same answer when asked again (it restores its working counts), and the
// quick may_fit() must never turn away a key that fits.
//
// An input is "FLAGS LETTERS\0KEY\nKEY...": the first byte's high bit reads ё
// as е; "?" among the letters is a blank tile.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/LetterKey.h"
#include "base/WordBase.h"
#include "search/RussianLetters.h"
#include "search/TileRack.h"

namespace {

using namespace litomer;

void fail(const char* what) {
    std::fprintf(stderr, "tile rack fuzz: %s\n", what);
    std::abort();
}

// The rule of the tiles, plainly: each character of key takes a tile of its
// letter while one is left, else a blank, which stands for letters only.
bool fits_by_counting(std::string_view letters, int blanks, std::string_view key, bool yo_as_e) {
    std::array<long, 256> left{};
    for (char c : letters) ++left[upper_letter(c, yo_as_e)];
    for (char c : key) {
        const unsigned char u = upper_letter(c, yo_as_e);
        if (left[u] > 0) {
            --left[u];
        } else if (blanks > 0 && is_letter(static_cast<char>(u))) {
            --blanks;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const bool yo_as_e = (data[0] & 0x80) != 0;
    std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const size_t nul = rest.find('\0');
    std::string letters;
    int blanks = 0;
    for (char c : rest.substr(0, nul)) {
        if (c == '?') {
            ++blanks;
        } else {
            letters += c;
        }
    }
    std::string_view keys =
        nul == std::string_view::npos ? std::string_view() : rest.substr(nul + 1);
    const TileRack rack(letters, blanks, yo_as_e);
    while (!keys.empty()) {
        const size_t nl = keys.find('\n');
        // No key of a base is longer than its longest word.
        const std::string_view key = keys.substr(0, std::min<size_t>(nl, WordBase::kMaxWordLength));
        keys = nl == std::string_view::npos ? std::string_view() : keys.substr(nl + 1);
        const bool fits = rack.fits(key);
        if (fits != fits_by_counting(letters, blanks, key, yo_as_e))
            fail("fits() disagrees with a plain count of the tiles");
        if (rack.fits(key) != fits) fail("a second fits() answers otherwise");
        if (fits && !rack.may_fit(letter_mask(key))) fail("may_fit() turns away a key that fits");
    }
    return 0;
}
