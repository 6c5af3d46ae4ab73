// The program-wide state every handler of the window shares. It is created
// before the window and lives as long as the program.
#pragma once

#include <string>
#include <vector>

#include "base/IniFile.h"
#include "base/WordBase.h"
#include "query/CriteriaLists.h"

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

    // The query's length, position and count lists with the minimum lengths
    // and letter groups kept beside them.
    CriteriaLists criteria;

    std::string search_letters;  // known-letters search; the query's required letters

    bool running = false;  // a search or an import runs
    int run_kind = 0;      // the kind start() began the current run with; 0 when idle
    int base_size = 0;     // number shown in status panel 0
};

}  // namespace litomer
