// One line of a .dic file split into its word and its flags.
#pragma once

#include <string>
#include <string_view>

namespace litomer::lexicon {

struct DicEntry {
    std::string word;        // the word's bytes, "\/" made "/"
    std::string_view flags;  // the text after the word's "/", empty without one
};

// Splits line (no line break in it) as hunspell reads it: the entry ends at a
// tab or at a blank before a morphological field ("po:noun"); a "/" not after
// a backslash (and not the first character) starts the flags. Blanks at the
// end of the word are dropped. False for a line that holds no entry: blank,
// or beginning with "#" or a tab.
bool split_dic_line(std::string_view line, DicEntry& out);

}  // namespace litomer::lexicon
