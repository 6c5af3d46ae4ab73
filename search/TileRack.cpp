#include "search/TileRack.h"

#include "base/Check.h"
#include "base/LetterKey.h"
#include "search/RussianLetters.h"

namespace litomer {

TileRack::TileRack(std::string_view letters, int blanks, bool yo_as_e)
    : letters_(letters.size()), blanks_(blanks), yo_as_e_(yo_as_e) {
    LITOMER_CHECK(blanks >= 0, "a negative number of blank tiles");
    // A key holds no letter more often than the longest word is long, so a
    // count stops there: more tiles of a letter serve no better, and the
    // count cannot wrap.
    for (char c : letters) {
        int16_t& n = count_[upper_letter(c, yo_as_e)];
        if (n < kMostOfALetter) ++n;
    }
    left_ = count_;
    mask_ = letter_mask(letters);
    // Keys are summarised with ё as a letter of its own: when ё and е are one
    // letter, a key may hold either for a tile of the other.
    const uint32_t e_bits = (1u << (kUpperE & 31)) | (1u << (kUpperYo & 31));
    if (yo_as_e && count_[kUpperE] > 0) mask_ |= e_bits;
}

bool TileRack::fits(std::string_view key) const {
    if (key.size() > size()) return false;
    int blanks = blanks_;
    bool fit = true;
    size_t taken = 0;
    for (; taken < key.size(); ++taken) {
        const unsigned char c = upper_letter(key[taken], yo_as_e_);
        if (left_[c]-- > 0) continue;
        if (blanks > 0 && is_letter(static_cast<char>(c))) {
            --blanks;
            continue;
        }
        fit = false;
        ++taken;
        break;
    }
    for (size_t i = 0; i < taken; ++i) ++left_[upper_letter(key[i], yo_as_e_)];
    return fit;
}

}  // namespace litomer
