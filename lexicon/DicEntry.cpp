/*
 * Cuts a .dic line down to its entry, then parts the word from the flags. The word is copied, but
 * the flags stay a view into the caller's line, whose bytes must outlive them. A line without an
 * entry returns false before out is touched.
 */
#include "lexicon/DicEntry.h"

namespace litomer::lexicon {

namespace {

bool is_field_start(std::string_view rest) {
    auto lower = [](char c) { return c >= 'a' && c <= 'z'; };
    return rest.size() >= 3 && lower(rest[0]) && lower(rest[1]) && rest[2] == ':';
}

}  // namespace

bool split_dic_line(std::string_view line, DicEntry& out) {
    if (line.empty() || line.front() == '#' || line.front() == '\t') return false;
    size_t end = line.find('\t');
    if (end == std::string_view::npos) end = line.size();
    // "ice po:noun" ends at 3, because two small letters and a colon follow the blank; "ice cream"
    // stays whole.
    for (size_t i = 0; i < end; ++i) {
        if (line[i] == ' ' && is_field_start(line.substr(i + 1))) {
            end = i;
            break;
        }
    }
    line = line.substr(0, end);
    while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
    if (line.empty()) return false;

    out.word.clear();
    out.flags = {};
    // Most entries have no "\\/": the word is copied whole.
    const size_t slash = line.find('/', 1);
    const size_t backslash = line.find('\\');
    // A backslash past the first such slash lies in the flags and needs no unescaping. Otherwise
    // the loop below goes byte by byte: and\/or/AB gives the word and/or with the flags AB.
    if (backslash == std::string_view::npos || backslash > slash) {
        out.word.assign(line.substr(0, slash));
        if (slash != std::string_view::npos) out.flags = line.substr(slash + 1);
        while (!out.word.empty() && out.word.back() == ' ') out.word.pop_back();
        return true;
    }
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\\' && i + 1 < line.size() && line[i + 1] == '/') {
            out.word.push_back('/');
            ++i;
        } else if (c == '/' && i > 0) {
            out.flags = line.substr(i + 1);
            break;
        } else {
            out.word.push_back(c);
        }
    }
    while (!out.word.empty() && out.word.back() == ' ') out.word.pop_back();
    return true;
}

}  // namespace litomer::lexicon
