// Where the word base of the program lies.
#pragma once

#include <string>

namespace litomer {

// The path of the word base for the executable at exe_path: "litomer.INI" in
// the executable's folder when a base exists there or the folder can be
// written; otherwise $XDG_DATA_HOME/litomer/litomer.INI (with
// ~/.local/share when XDG_DATA_HOME is unset or empty). Creates nothing.
std::string locate_base(const std::string& exe_path);

}  // namespace litomer
