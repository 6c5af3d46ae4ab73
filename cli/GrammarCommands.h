// The grammar in litomer-cli: the dictionary found beside the program, the
// grammar filter of a search (--game, --tag) and the grammar command.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "cli/CliOptions.h"
#include "grammar/Dictionary.h"
#include "grammar/GrammarFilter.h"
#include "text/WordList.h"

namespace litomer::cli {

// The grammar dictionary of the program at exe_path, opened on first use and
// kept (a batch opens it once).
class GrammarAccess {
  public:
    explicit GrammarAccess(std::string exe_path) : exe_path_(std::move(exe_path)) {}

    // The dictionary. Raises CliError "no grammar dictionary: <reason>" when
    // its file is missing or damaged.
    const grammar::Dictionary& dictionary();

    // The filter of options' --game and --tag (inactive without them). Raises
    // CliError for an unknown grammeme or a missing dictionary.
    grammar::GrammarFilter filter(const CliOptions& options);

  private:
    std::string exe_path_;
    std::unique_ptr<grammar::Dictionary> dictionary_;
};

// Leaves in words (Windows-1251) only those filter keeps, in their order.
void keep_words(const grammar::GrammarFilter& filter, WordList& words);

// The grammar command: for each word of options' operands, or else of each
// line of in, one line a dictionary parse on out, word<TAB>lemma<TAB>grammemes,
// or word<TAB>- when it has none. Returns the exit status: found when a word
// had a parse, nothing otherwise. Raises CliError when the dictionary is missing.
int run_grammar(const CliOptions& options, GrammarAccess& grammar, std::istream& in,
                std::ostream& out);

}  // namespace litomer::cli
