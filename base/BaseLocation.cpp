/*
 * Decides which file holds the word base. The path beside the executable is tried first; if no
 * base exists there and its folder cannot be written, the user's data folder takes over, and its
 * missing folders are created on the way. File checks and environment values come in through a
 * probe, which system_probe fills from the running system.
 */
#include "base/BaseLocation.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>

#include "base/Check.h"
#include "text/Text.h"

namespace litomer {

namespace {
std::string env(const char* name) {
    const char* v = std::getenv(name);
    // getenv gives null for an unset variable, so unset and empty look alike to data_home.
    return v ? std::string(v) : std::string();
}

std::string folder_of(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// The base beside the executable: its name with ".INI", without the "-cli"
// of the terminal program, which shares the window's base.
std::string beside_executable(const std::string& exe_path) {
    std::string stem = ChangeFileExt(exe_path, "");
    constexpr std::string_view kCli = "-cli";
    // Without a slash, npos + 1 wraps to 0, the start of the name.
    const size_t name_start = stem.rfind('/') + 1;
    // "/opt/litomer-cli" gives "/opt/litomer.INI"; a name that is only "-cli" is kept whole.
    if (stem.size() - name_start > kCli.size() && stem.ends_with(kCli)) {
        stem.resize(stem.size() - kCli.size());
    }
    return stem + ".INI";
}

// The user's data folder by the XDG rules: a relative XDG_DATA_HOME is
// ignored.
std::string data_home(const BaseLocationProbe& probe) {
    if (!probe.xdg_data_home.empty() && probe.xdg_data_home[0] == '/') return probe.xdg_data_home;
    std::string home = probe.home;
    if (home.empty()) {
        if (const passwd* pw = getpwuid(getuid())) home = pw->pw_dir;
    }
    return home + "/.local/share";
}

// mkdir -p with mode 0700 for every folder it creates.
void make_folders(const std::string& dir) {
    // "/a/b" makes "/a", then "/a/b": pos reaches dir.size() so that the last folder is made too.
    for (size_t pos = 1; pos <= dir.size(); ++pos) {
        if (pos != dir.size() && dir[pos] != '/') continue;
        const std::string part = dir.substr(0, pos);
        // A folder already there is no failure; after another error the deeper ones would lack
        // their parent.
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return;
    }
}
}  // namespace

BaseLocationProbe system_probe() {
    BaseLocationProbe p;
    p.exists = [](const std::string& path) {
        struct stat st;
        return stat(path.c_str(), &st) == 0;
    };
    p.writable = [](const std::string& dir) { return access(dir.c_str(), W_OK) == 0; };
    p.xdg_data_home = env("XDG_DATA_HOME");
    p.home = env("HOME");
    return p;
}

std::string locate_base(const std::string& exe_path, const BaseLocationProbe& probe) {
    LITOMER_CHECK(!exe_path.empty(), "locate_base without the executable's path");
    LITOMER_CHECK(probe.exists && probe.writable, "locate_base with a probe missing its checks");
    const std::string beside = beside_executable(exe_path);
    // An existing base is kept even where its folder is read-only.
    if (probe.exists(beside) || probe.writable(folder_of(beside))) return beside;
    const std::string dir = data_home(probe) + "/litomer";
    make_folders(dir);
    return dir + "/litomer.INI";
}

std::string locate_base(const std::string& exe_path) {
    return locate_base(exe_path, system_probe());
}

}  // namespace litomer
