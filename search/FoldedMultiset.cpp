#include "search/FoldedMultiset.h"

#include "base/LetterKey.h"
#include "search/RussianLetters.h"

namespace litomer {

FoldedMultiset::FoldedMultiset(std::string_view letters, bool yo_as_e)
    : total_(letters.size()), yo_as_e_(yo_as_e), mask_(letter_mask(letters)) {
    for (char c : letters) ++need_[upper_letter(c, yo_as_e)];
    left_ = need_;
    // A key may hold either of ё and е for the other: the summary cannot
    // say which one it must hold.
    if (yo_as_e) mask_ &= ~((1u << (kUpperE & 31)) | (1u << (kUpperYo & 31)));
    singles_ = true;
    for (char c : letters) {
        const unsigned char u = upper_letter(c, yo_as_e);
        singles_ =
            singles_ && u >= 0xC0 && u <= 0xDF && need_[u] == 1 && !(yo_as_e && u == kUpperE);
    }
}

bool FoldedMultiset::contained_in_after_mask(std::string_view key) const {
    if (total_ > key.size()) return false;
    if (singles_) {
        // Then the mask told the truth.
        if (only_plain_russian_letters(key)) return true;
    }
    return contained_in(key);
}

bool FoldedMultiset::contained_in(std::string_view key) const {
    if (total_ == 0) return true;
    if (total_ > key.size()) return false;
    // The case table is found once, not once a character.
    const auto& t = letters_detail::tables();
    const auto& upper = yo_as_e_ ? t.upper_no_yo : t.upper;
    size_t matched = 0;
    for (char c : key)
        if (left_[upper[static_cast<unsigned char>(c)]]-- > 0) ++matched;
    for (char c : key) ++left_[upper[static_cast<unsigned char>(c)]];
    return matched == total_;
}

}  // namespace litomer
