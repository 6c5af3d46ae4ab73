// The letters a word may be built from: each letter as often as it is given,
// and blank tiles, each of which stands for any one letter.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <string_view>

#include "base/WordBase.h"

namespace litomer {

class TileRack {
  public:
    // letters: the tiles with a letter, in any case (compared upper-cased;
    // with yo_as_e, ё and е are one letter); blanks: the number of blank
    // tiles (0 or more).
    TileRack(std::string_view letters, int blanks, bool yo_as_e);

    // Letters and blanks together: the longest word the rack can build.
    size_t size() const { return letters_ + static_cast<size_t>(blanks_); }
    int blanks() const { return blanks_; }

    // True when every character of key can be laid with a tile of the rack:
    // a tile of that letter while one is left, else a blank, which takes
    // letters only (a hyphen or a digit needs a tile of its own). Each tile
    // serves once. The key may be of any case.
    bool fits(std::string_view key) const;

    // False when a key with that letter_mask cannot fit: it holds more
    // letters the rack lacks than there are blanks. A quick test before
    // fits(); a key whose mask is unknown (every bit) may fit.
    bool may_fit(uint32_t key_letters) const {
        return key_letters == ~uint32_t{0} || std::popcount(key_letters & ~mask_) <= blanks_;
    }

  private:
    static constexpr int16_t kMostOfALetter = WordBase::kMaxWordLength;
    static_assert(WordBase::kMaxWordLength < INT16_MAX / 2, "the counts fit their type");

    std::array<int16_t, 256> count_{};
    // Working counts, restored after every test.
    mutable std::array<int16_t, 256> left_{};
    size_t letters_ = 0;
    int blanks_ = 0;
    bool yo_as_e_ = false;
    uint32_t mask_ = 0;
};

}  // namespace litomer
