// The commands that change or measure the base: add, import, stats.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "base/ImportList.h"
#include "cli/OpenBase.h"
#include "search/RunContext.h"

namespace litomer::cli {

// What an add or an import did (stopped: the flag was cleared before the end).
using AddReport = ImportCounts;

// Adds each word (UTF-8) as the window's add does, in one write batch; words
// already stored are left as they are; a refused word gets a line on err.
AddReport add_words(OpenBase& base, const std::vector<std::string>& words, std::ostream& err);

// How an import shows its progress on err.
enum class ImportProgress { none, count, bar };

// Imports the word list file (one word a line, Windows-1251, by the add
// file's line rules, each line added as the window's import adds it) in a
// write batch that reaches the file at checkpoints about once a second and at
// the end. ctx.pump() before each line; a cleared flag ends the import after
// the line under way, and what was added is written whole. Raises CliError
// when the base cannot be written: the write's error and how many words of
// the list reached the file before it (they stay; the rest is not added).
AddReport import_words(OpenBase& base, AddFileText file, RunContext& ctx, ImportProgress progress,
                       std::ostream& err);

// Writes the base's figures to out: words, keys, the longest word, words per
// length. Returns the number of words.
long long write_stats(OpenBase& base, std::ostream& out);

}  // namespace litomer::cli
