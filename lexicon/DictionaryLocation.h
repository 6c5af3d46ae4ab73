// Where a hunspell dictionary is installed: the folders hunspell looks in.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace litomer::lexicon {

struct DictionaryFiles {
    std::string aff;
    std::string dic;
};

// The values of the environment that decide where dictionaries are looked
// for; an unset variable is empty.
struct DictionaryEnvironment {
    std::string dicpath;        // $DICPATH, folders separated by ":"
    std::string xdg_data_home;  // $XDG_DATA_HOME
    std::string home;           // $HOME
    std::string xdg_data_dirs;  // $XDG_DATA_DIRS
    static DictionaryEnvironment current();
};

// The folders looked in, in order: each of $DICPATH, the user's data folder
// ($XDG_DATA_HOME, or ~/.local/share)/hunspell, /usr/share/hunspell, then
// each of $XDG_DATA_DIRS (or /usr/local/share:/usr/share) with /hunspell;
// each once.
std::vector<std::string> dictionary_folders(const DictionaryEnvironment& env);

// The first folder holding both name.aff and name.dic as readable files
// (name such as "ru_RU"), or nothing.
std::optional<DictionaryFiles> find_dictionary(const std::string& name,
                                               const DictionaryEnvironment& env);

// The files of a .dic named by the user: the .aff is the file beside it with
// the same name ("x/ru.dic" -> "x/ru.aff"). Nothing is checked here.
DictionaryFiles dictionary_beside(const std::string& dic_path);

}  // namespace litomer::lexicon
