// Where the programs find the grammar file: share/litomer/ beside the folder
// of their executable (bin/ of an installed tree, moved or not; app/ and cli/
// of the build tree, which holds share/litomer/ too).
#pragma once

#include <string>

namespace litomer::grammar {

// The file's name in share/litomer/.
inline constexpr const char* kGrammarFileName = "grammar-ru.bin";

// The grammar file's path for the executable at exe_path: <exe folder>/../share/litomer/<name>.
// A name without a folder means the current one. The file need not exist.
std::string grammar_file_for(const std::string& exe_path);

}  // namespace litomer::grammar
