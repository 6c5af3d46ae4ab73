// The add file: a plain Windows-1251 word list, one word a line, read whole.
#pragma once

#include <string>

#include "base/KeyList.h"

namespace litomer {

// Reads the file at path into lines. Lines end at CR, LF or CR LF; a line
// break at the very end starts no further line; an empty line elsewhere is a
// line; a zero byte ends the text. Lines are not trimmed. While the file is
// read, other programs that honour locks cannot write it.
// Raises Exception "Cannot open file \"<path>\". <reason>" when the file
// cannot be opened or read (a folder of that name, no permission).
void read_add_file(const std::string& path, KeyList& lines);

// Splits text into lines by the rules above.
void split_lines(std::string_view text, KeyList& lines);

}  // namespace litomer
