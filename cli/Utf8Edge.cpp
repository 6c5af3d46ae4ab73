#include "cli/Utf8Edge.h"

#include <algorithm>

#include "cli/CliError.h"
#include "text/Text.h"

namespace litomer::cli {

// The one conversion turns every character it cannot carry into "?": more
// question marks out than in means such a character was there.
bool from_utf8(std::string_view utf8, std::string& out) {
    out = utf8_to_cp1251(utf8);
    return std::count(out.begin(), out.end(), '?') == std::count(utf8.begin(), utf8.end(), '?');
}

std::string from_utf8_or_fail(std::string_view utf8, std::string_view what) {
    std::string out;
    if (!from_utf8(utf8, out))
        throw CliError(std::string(what) +
                       " holds a character the word base cannot hold: " + std::string(utf8));
    return out;
}

std::string to_utf8(std::string_view cp1251) {
    return cp1251_to_utf8(cp1251);
}

}  // namespace litomer::cli
