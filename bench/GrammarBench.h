// The grammar dictionary's figures for the benchmark: opening it, a lookup,
// the known-letters search with and without the game rule, its memory.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/WordBase.h"

namespace litomer::bench {

struct GrammarRow {
    explicit GrammarRow(std::string w) : work(std::move(w)) {}
    std::string work;
    double ours = 0;
    std::string unit = "ms";
    double peer = -1;  // the figure it is set against, < 0 for none
    std::string target;
    std::optional<bool> met;
    std::string note;
};

// Opens the grammar file reps times (the median), looks up every word of list
// (Windows-1251, one a line, as the base holds them: upper case) once and gives
// the median lookup, runs the known-letters search "ая" over base without and
// with the game rule (the median of reps runs each), and the memory the
// dictionary took for all this.
std::vector<GrammarRow> grammar_rows(const std::string& grammar_file, const std::string& list,
                                     WordBase& base, int reps);

}  // namespace litomer::bench
