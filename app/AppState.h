// The program-wide state every handler of the window shares. It is created
// before the window and lives as long as the program.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/IniFile.h"
#include "base/WordBase.h"
#include "grammar/Dictionary.h"
#include "lexicon/DictionaryLocation.h"
#include "query/CriteriaLists.h"
#include "text/WordList.h"

namespace litomer {

// What the window runs: each search and the import. kReset is no run: start
// puts the window back to idle with it.
enum class RunKind { kReset, kAnagram, kKnownLetters, kIncompleteWord, kImport, kQuery };

struct AppState {
    // Opens the base file object on base_path (the file is neither read nor
    // created here).
    explicit AppState(std::string base_path) : ini(std::move(base_path)), base(ini) {}
    AppState(const AppState&) = delete;
    AppState& operator=(const AppState&) = delete;

    IniFile ini;    // the word base file
    WordBase base;  // words by letter key; keeps the longest word length

    WordList results;  // found words, lower-case, in the order found

    // The query's length, position and count lists with the minimum lengths
    // and letter groups kept beside them.
    CriteriaLists criteria;

    // The grammar dictionary's file ("" when there is none to use), and once
    // the window has opened it, the dictionary or the reason (UTF-8) it could
    // not be opened.
    std::string grammar_path;
    std::unique_ptr<grammar::Dictionary> grammar;
    std::string grammar_error;
    // Finds the system's Russian dictionary (the start-up offers to fill a
    // base of seed words alone from it); a test puts its own in.
    std::function<std::optional<lexicon::DictionaryFiles>()> find_russian_dictionary = [] {
        return lexicon::find_dictionary("ru_RU", lexicon::DictionaryEnvironment::current());
    };

    bool running = false;                // a search or an import runs
    RunKind run_kind = RunKind::kReset;  // the kind start() began the current run with
};

}  // namespace litomer
