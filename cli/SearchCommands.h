// The searches of the command line, each the window's search where the
// window has one, with the same words in the same order.
#pragma once

#include <string>
#include <vector>

#include "cli/CliOptions.h"
#include "cli/OpenBase.h"
#include "search/RunContext.h"
#include "text/WordList.h"

namespace litomer::cli {

// Runs the search command of options (anagram, letters, mask, query, from)
// over the base, appending the words found (Windows-1251, lower-case) to
// results. Returns false when ctx's flag was cleared before the end. Raises
// CliError for input the search cannot take.
bool run_search(const CliOptions& options, OpenBase& base, RunContext& ctx, WordList& results);

}  // namespace litomer::cli
