// The one line litomer-cli writes for an error of the base or the text layer.
#pragma once

#include <string>

#include "text/Text.h"

namespace litomer::cli {

class OpenBase;

// e's message; a failed write of the base says why, and a section name that
// is no bucket's (base given) says in which file and which section.
std::string error_text(const Exception& e, OpenBase* base = nullptr);

}  // namespace litomer::cli
