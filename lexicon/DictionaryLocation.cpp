/*
 * Finds the .aff and .dic files of a dictionary on disk. The environment is read into a plain
 * value, a list of folders in order of preference is made from it, and the first folder where both
 * files are readable wins. A .dic path given outright skips the search, and its .aff name comes
 * from changing the extension.
 */
#include "lexicon/DictionaryLocation.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "text/Text.h"

namespace litomer::lexicon {

namespace {

std::string env_value(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

void add_each(const std::string& list, const std::string& suffix, std::vector<std::string>& out) {
    size_t start = 0;
    while (start <= list.size()) {
        // Empty parts are skipped: ":/a::/b" gives /a and /b. After the last part find() returns
        // npos, which is capped to the size, so the next start is past the end and stops the loop.
        const size_t end = std::min(list.find(':', start), list.size());
        if (end > start) out.push_back(list.substr(start, end - start) + suffix);
        start = end + 1;
    }
}

bool readable_file(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           ::access(path.c_str(), R_OK) == 0;
}

}  // namespace

DictionaryEnvironment DictionaryEnvironment::current() {
    return {env_value("DICPATH"), env_value("XDG_DATA_HOME"), env_value("HOME"),
            env_value("XDG_DATA_DIRS")};
}

std::vector<std::string> dictionary_folders(const DictionaryEnvironment& env) {
    std::vector<std::string> folders;
    add_each(env.dicpath, "", folders);
    if (!env.xdg_data_home.empty()) {
        folders.push_back(env.xdg_data_home + "/hunspell");
    } else if (!env.home.empty()) {
        folders.push_back(env.home + "/.local/share/hunspell");
    }
    folders.push_back("/usr/share/hunspell");
    add_each(env.xdg_data_dirs.empty() ? "/usr/local/share:/usr/share" : env.xdg_data_dirs,
             "/hunspell", folders);
    std::vector<std::string> unique;
    // The default data folders lead to /usr/share/hunspell a second time; the earlier place is
    // kept, and with it the folder's rank. Slashes at the end go first, or /a and /a/ would count
    // as two folders.
    for (std::string& f : folders) {
        while (f.size() > 1 && f.back() == '/') f.pop_back();
        if (std::find(unique.begin(), unique.end(), f) == unique.end()) unique.push_back(f);
    }
    return unique;
}

std::optional<DictionaryFiles> find_dictionary(const std::string& name,
                                               const DictionaryEnvironment& env) {
    for (const std::string& folder : dictionary_folders(env)) {
        DictionaryFiles files{folder + "/" + name + ".aff", folder + "/" + name + ".dic"};
        // A folder with only one of the two files is passed over, so a pair never mixes two
        // folders.
        if (readable_file(files.aff) && readable_file(files.dic)) return files;
    }
    return std::nullopt;
}

DictionaryFiles dictionary_beside(const std::string& dic_path) {
    return {ChangeFileExt(dic_path, ".aff"), dic_path};
}

}  // namespace litomer::lexicon
