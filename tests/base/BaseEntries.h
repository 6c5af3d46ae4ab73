// What a reader of a base file finds in it, to compare two readings of a file
// (the hostile-file tests and the fuzz target).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "base/IniFile.h"

namespace litomer::test {

// Every section name in file order, each with the keys and values a lookup by
// that name reaches.
using Entries =
    std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>>;

inline Entries entries_of(IniFile& ini) {
    Entries out;
    std::vector<std::string> sections, keys;
    ini.ReadSections(sections);
    for (const std::string& s : sections) {
        auto& pairs = out.emplace_back(s, Entries::value_type::second_type{}).second;
        ini.ReadSection(s, keys);
        for (const std::string& k : keys) pairs.emplace_back(k, ini.ReadString(s, k));
    }
    return out;
}

}  // namespace litomer::test
