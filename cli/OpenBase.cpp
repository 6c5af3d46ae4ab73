#include "cli/OpenBase.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include <filesystem>

#include "cli/CliError.h"
#include "text/Text.h"

namespace litomer::cli {

namespace {
// False when nothing is there; CliError when something other than a file is,
// or when the path cannot be followed (a loop of links, no permission).
bool file_exists(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return false;
        throw CliError("cannot open the word base " + path + ": " + std::strerror(errno));
    }
    if (S_ISDIR(st.st_mode)) throw CliError("the word base " + path + " is a folder, not a file");
    return true;
}
}  // namespace

WordBase& OpenBase::words() {
    if (!longest_known_ && !file_exists(path())) throw CliError("no word base at " + path());
    set_longest();
    return base_;
}

WordBase& OpenBase::words_to_add() {
    if (!longest_known_ && !file_exists(path())) {
        const std::filesystem::path folder = std::filesystem::path(path()).parent_path();
        std::error_code ec;
        if (!folder.empty()) std::filesystem::create_directories(folder, ec);
        if (ec) throw CliError("cannot make the folder " + folder.string() + ": " + ec.message());
        longest_known_ = true;  // an empty base: no length yet
        return base_;
    }
    set_longest();
    return base_;
}

void OpenBase::set_longest() {
    if (longest_known_) return;
    base_.set_longest_length(base_.largest_length_prefix());
    longest_known_ = true;
}

}  // namespace litomer::cli
