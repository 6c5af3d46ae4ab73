// Text in memory straight from the system (see Block): the pages of what has
// been read can go back to the system while the rest is still being read,
// and an import takes a word list over as it is
// (AddFileText::adopt_cp1251_text) instead of copying it.
#pragma once

#include <cstddef>
#include <string_view>

#include "base/Block.h"

namespace litomer::lexicon {

struct PageText {
    Block block;
    size_t size = 0;  // the bytes of block the text takes
    std::string_view view() const { return {block.data(), size}; }
};

}  // namespace litomer::lexicon
