// contains_letters for one fixed text of letters and many keys, where ё and
// е may count as one letter.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace litomer {

class FoldedMultiset {
  public:
    // letters in any case; they are compared upper-cased, with yo_as_e ё as е.
    FoldedMultiset(std::string_view letters, bool yo_as_e);

    // True when every letter occurs in key (any case) at least as often as
    // in the letters given.
    bool contained_in(std::string_view key) const;
    // As contained_in, for a key whose letter_mask holds every bit of
    // mask(): quicker when the mask alone can tell.
    bool contained_in_after_mask(std::string_view key) const;
    // False when a key with that letter_mask cannot hold the letters.
    bool may_be_in(uint32_t key_letters) const { return (key_letters & mask_) == mask_; }
    // The bits may_be_in asks of a key's letter_mask.
    uint32_t mask() const { return mask_; }
    size_t size() const { return total_; }

  private:
    std::array<int16_t, 256> need_{};
    mutable std::array<int16_t, 256> left_{};
    size_t total_ = 0;
    bool yo_as_e_ = false;
    uint32_t mask_ = 0;
    // Every letter one of А..Я, none twice, and none the е that ё may stand
    // for: the mask bits then say all.
    bool singles_ = false;
};

}  // namespace litomer
