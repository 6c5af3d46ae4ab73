#include "base/BaseLocation.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace litomer {

namespace {
constexpr const char* kBaseName = "litomer.INI";
}

std::string locate_base(const std::string& exe_path) {
    const size_t slash = exe_path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : exe_path.substr(0, slash + 1);
    const std::string beside = (slash == std::string::npos ? "./" : folder) + kBaseName;
    struct stat st {};
    if (::stat(beside.c_str(), &st) == 0 || ::access(folder.c_str(), W_OK) == 0) return beside;
    std::string data;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        data = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        data = std::string(home) + "/.local/share";
    } else {
        return beside;  // nowhere else to look
    }
    return data + "/litomer/" + kBaseName;
}

}  // namespace litomer
