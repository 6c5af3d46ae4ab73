// A dictionary file read whole into memory.
#pragma once

#include <string>

#include "lexicon/PageText.h"

namespace litomer::lexicon {

// The bytes of the regular file at path (or the file a link there names).
// Raises DictionaryError "Cannot read <path>: <reason>" when it cannot be
// opened, is no regular file (a folder, a FIFO), is larger than 1 GiB, or a
// read fails or ends early.
std::string read_whole_file(const std::string& path);
// The same into memory of its own, whose pages can be given back to the
// system once read (a large .dic while it is expanded).
PageText read_whole_file_pages(const std::string& path);

}  // namespace litomer::lexicon
