// The lines a reading of a base file made, as text, to compare two readings
// of one file line by line (the loader's tests and the fuzz target).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/IniLines.h"

namespace litomer::test {

// Every line with its section and kind, then every section with what a
// writer and a lookup need of it, then the number of lines before the first
// section.
inline std::vector<std::string> lines_picture(const IniLines& lines) {
    std::vector<std::string> out;
    for (uint32_t id = 0; id < lines.line_count(); ++id) {
        const Line& l = lines.line(id);
        out.push_back(std::to_string(lines.section_of(id)) + (l.is_entry() ? " E " : " - ") +
                      std::string(lines.text(l)));
    }
    for (uint32_t s = 0; s < lines.section_count(); ++s) {
        const Section& sec = lines.section(s);
        out.push_back("[" + sec.name + "] " + std::to_string(sec.header) + " " +
                      std::to_string(sec.lines.size()) + " " + std::to_string(sec.entry_count) +
                      (sec.first_of_name ? " first" : "") + (sec.pristine ? " pristine" : ""));
    }
    out.push_back(std::to_string(lines.preamble().size()) + " before the first section");
    return out;
}

}  // namespace litomer::test
