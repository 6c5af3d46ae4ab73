// How one line of the word base file reads: where it ends, whether it is a
// section header or an entry, and which names and values may be written so
// that they read back the same.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace litomer::ini_line {

inline bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

// Without the blanks (space, tab) at its ends.
inline std::string_view trim_blanks(std::string_view s) {
    // Keys and values the program writes have no blanks at their ends.
    if (s.empty() || (!is_blank(s.front()) && !is_blank(s.back()))) return s;
    size_t b = 0, e = s.size();
    while (b < e && is_blank(s[b])) ++b;
    while (e > b && is_blank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

// The line starting at p runs to `end` (exclusive) and the next line starts
// at `next`. A line ends at CR LF, CR or LF; `crlf` tells whether CR LF ended
// it. The last line of a file may end with no break.
struct Extent {
    const char* end;
    const char* next;
    bool crlf;
};
inline Extent extent(const char* p, const char* limit) {
    const char* e = p;
    while (e < limit && *e != '\r' && *e != '\n') ++e;
    Extent x{e, e, false};
    if (e < limit && *e == '\r') {
        ++x.next;
        if (x.next < limit && *x.next == '\n') {
            ++x.next;
            x.crlf = true;
        }
    } else if (e < limit) {
        ++x.next;
    }
    return x;
}

// True for a section header: its first non-blank character is "["; name is
// then the text up to the first "]" (or the line's end), without blanks at
// its ends.
inline bool header(std::string_view line, std::string_view& name) {
    size_t first = 0;
    while (first < line.size() && is_blank(line[first])) ++first;
    if (first == line.size() || line[first] != '[') return false;
    size_t close = line.find(']', first + 1);
    name = trim_blanks(line.substr(
        first + 1, (close == std::string_view::npos ? line.size() : close) - first - 1));
    return true;
}

constexpr size_t kNoEntry = std::string_view::npos;

// For a line that is no header: the place of the "=" that ends the key of an
// entry, or kNoEntry for a comment (first non-blank ";"), a blank line or a
// line without "=".
inline size_t entry_eq(std::string_view line) {
    size_t first = 0;
    while (first < line.size() && is_blank(line[first])) ++first;
    if (first == line.size() || line[first] == ';') return kNoEntry;
    return line.find('=');
}

// True when the header "[name]" reads back as a header of that name.
bool header_reads_back(std::string_view name);
// True when the line "key=value" reads back as an entry of that value whose
// key is key without the blanks at its ends (which lookups ignore too).
bool entry_reads_back(std::string_view key, std::string_view value);

}  // namespace litomer::ini_line
