// Where the word base file lives.
//
// The base lies beside the executable, named after it with the extension
// ".INI" (the terminal program litomer-cli works on the window's base, so a
// "-cli" at the end of the name is dropped: litomer.INI), whenever that can
// work: when that file already exists, or when the
// user may write into the executable's folder (a build folder, a copy in the
// home folder). An installed program sits in a folder the user cannot write
// (/usr/bin); its base then lives in the user's data folder:
// $XDG_DATA_HOME/litomer/litomer.INI, or ~/.local/share/litomer/litomer.INI
// when XDG_DATA_HOME is unset, empty or not an absolute path.
#pragma once

#include <functional>
#include <string>

namespace litomer {

// What locate_base asks of the system; tests replace parts of it.
struct BaseLocationProbe {
    // Whether a file exists at path.
    std::function<bool(const std::string& path)> exists;
    // Whether the user may create files in folder dir.
    std::function<bool(const std::string& dir)> writable;
    // $XDG_DATA_HOME and $HOME as the process sees them ("" when unset).
    std::string xdg_data_home;
    std::string home;
};

// The probe over the real file system (stat, access W_OK) and environment.
BaseLocationProbe system_probe();

// The path of the word base for the executable at exe_path (not empty; a
// name without a folder means the current one). Beside the executable when that file exists or its
// folder is writable; otherwise the path in the user's data folder, whose missing folders are
// created here (mode 0700). A folder that cannot be created is not reported here: the first write
// of the base then fails with "Unable to write to <path>", naming the file.
std::string locate_base(const std::string& exe_path, const BaseLocationProbe& probe);
std::string locate_base(const std::string& exe_path);

}  // namespace litomer
