// What a command runs with: the program's streams, the grammar dictionary
// and the word base, each opened the first time a command asks for it, and
// working room that a batch keeps from search to search.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cli/CliMain.h"
#include "cli/GrammarCommands.h"
#include "cli/OpenBase.h"

namespace litomer::cli {

struct CliOptions;

class CommandEnv {
  public:
    CommandEnv(std::string exe_path, CliStreams& io);

    CliStreams& io() { return io_; }
    GrammarAccess& grammar() { return grammar_; }
    // The path of the base: --base, or the one the window would use.
    std::string base_path(const CliOptions& options) const;
    // The base at base_path(options), made on first use and kept; reads nothing yet.
    OpenBase& base(const CliOptions& options);
    // The base when a command has asked for it, or nullptr.
    OpenBase* opened_base() { return base_.get(); }
    // Room for the words of a search.
    WordList& room() { return room_; }

  private:
    std::string exe_path_;
    CliStreams& io_;
    GrammarAccess grammar_;
    std::unique_ptr<OpenBase> base_;
    WordList room_;
};

}  // namespace litomer::cli
