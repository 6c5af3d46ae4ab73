// The phrase command: the phrase anagrams of some letters, written answer by
// answer as they are found.
#pragma once

#include "cli/CliMain.h"
#include "cli/CliOptions.h"
#include "cli/OpenBase.h"
#include "grammar/GrammarFilter.h"

namespace litomer::cli {

// Runs the phrase search of options over the base, with only the words filter
// keeps when it is active (--game, --tag), and writes each answer to
// io.out as one line (UTF-8) as soon as it is found, at the latest a tenth of
// a second after it. Returns kExitFound or kExitNothing; when Ctrl-C stopped
// it, the answers found so far are written, "litomer-cli: stopped" goes to
// io.err and it returns kExitInterrupted. Raises CliError for input the search
// cannot take.
int run_phrase(const CliOptions& options, OpenBase& base, const grammar::GrammarFilter& filter,
               CliStreams& io);

}  // namespace litomer::cli
