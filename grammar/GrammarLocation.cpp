/*
 * Builds the path from text alone, without touching the disk: "/opt/bin/x" gives
 * "/opt/bin/../share/litomer/" and the file name.
 */
#include "grammar/GrammarLocation.h"

namespace litomer::grammar {

std::string grammar_file_for(const std::string& exe_path) {
    const size_t slash = exe_path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : exe_path.substr(0, slash + 1);
    return (folder.empty() || folder.back() != '/' ? folder + "/" : folder) + "../share/litomer/" +
           kGrammarFileName;
}

}  // namespace litomer::grammar
