#include "base/IniLine.h"

namespace litomer::ini_line {

namespace {

bool has_line_break(std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
}

}  // namespace

bool header_reads_back(std::string_view name) {
    return !has_line_break(name) && name.find(']') == std::string_view::npos &&
           trim_blanks(name) == name;
}

bool entry_reads_back(std::string_view key, std::string_view value) {
    if (has_line_break(key) || has_line_break(value)) return false;
    if (key.find('=') != std::string_view::npos) return false;  // the key ends at the first "="
    if (trim_blanks(value) != value) return false;
    // Blanks at the ends of a key are not read back, and lookups ignore them.
    key = trim_blanks(key);
    // A line whose first non-blank character is "[" is a header, ";" a comment.
    return key.empty() || (key.front() != '[' && key.front() != ';');
}

}  // namespace litomer::ini_line
