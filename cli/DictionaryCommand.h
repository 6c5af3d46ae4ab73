// litomer-cli dictionary: the base filled from the system's Russian hunspell
// dictionary (or the one --dic names), or its words printed.
#pragma once

#include <functional>
#include <string>

#include "cli/CliMain.h"
#include "cli/CliOptions.h"
#include "cli/GrammarCommands.h"

namespace litomer::cli {

// The dictionary's words (all forms, or --headwords; with --game only the
// headwords a word game takes, by grammar's dictionary), expanded in memory.
// --print writes them to io.out as UTF-8, one a line, and touches no base;
// otherwise they are imported into the base at base_path() as the import
// command imports a list (progress, batches, Ctrl-C). Without --dic the
// dictionary ru_RU is looked for where hunspell looks. Returns the exit
// status (0 words added or printed, 1 none, 130 stopped); raises CliError
// when no dictionary is found (for --game, also no grammar dictionary), and
// the dictionary's or the base's errors.
int run_dictionary(const CliOptions& options, GrammarAccess& grammar,
                   const std::function<std::string()>& base_path, CliStreams& io);

}  // namespace litomer::cli
