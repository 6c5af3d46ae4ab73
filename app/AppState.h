// The program-wide state every handler of the window shares. It is created
// before the window and lives as long as the program.
#pragma once

#include <string>
#include <vector>

#include "base/IniFile.h"
#include "base/KeyList.h"
#include "base/WordBase.h"

namespace litomer {

struct AppState {
    // Opens the base file object on base_path (the file is neither read nor
    // created here).
    explicit AppState(std::string base_path) : ini(std::move(base_path)), base(ini) {}
    AppState(const AppState&) = delete;
    AppState& operator=(const AppState&) = delete;

    IniFile ini;    // the word base file
    WordBase base;  // words by letter key; keeps the longest word length

    std::vector<std::string> results;  // found words, lower-case, in the order found
    KeyList keys;                      // letter keys of one word length (searches)
    KeyList section_buffer;            // keys of one bucket section (searches)

    std::vector<int> position_min_lengths;  // one per position entry of the query
    std::vector<int> count_min_lengths;     // one per count entry of the query

    std::string search_letters;    // known-letters search; the query's required letters
    std::string position_letters;  // letter group of the position list
    std::string count_letters;     // letter group of the count list
    std::string query_group;       // letter group of the query entry being applied

    bool running = false;  // a search or an import runs
    int run_kind = 0;      // the kind start() began the current run with; 0 when idle
    int base_size = 0;     // number shown in status panel 0
};

}  // namespace litomer
