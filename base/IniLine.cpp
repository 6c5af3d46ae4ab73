#include "base/IniLine.h"

namespace litomer::ini_line {

namespace {

// One pass over the bytes: this runs for every entry written.
bool has_line_break(std::string_view s) {
    for (char c : s)
        if (c == '\r' || c == '\n') return true;
    return false;
}

}  // namespace

bool header_reads_back(std::string_view name) {
    for (char c : name)
        if (c == '\r' || c == '\n' || c == ']') return false;
    return trim_blanks(name) == name;
}

bool entry_reads_back(std::string_view key, std::string_view value) {
    // The key ends at the first "=".
    for (char c : key)
        if (c == '\r' || c == '\n' || c == '=') return false;
    if (has_line_break(value)) return false;
    if (trim_blanks(value) != value) return false;
    // Blanks at the ends of a key are not read back, and lookups ignore them.
    key = trim_blanks(key);
    // A line whose first non-blank character is "[" is a header, ";" a comment.
    return key.empty() || (key.front() != '[' && key.front() != ';');
}

}  // namespace litomer::ini_line
