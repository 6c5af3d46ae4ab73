// Writes the documents made from litomer-cli's table of commands, at build
// time: make_cli_docs man-cli|man-window|completion VERSION OUT.
#include <fstream>
#include <iostream>
#include <string>

#include "cli/BashCompletion.h"
#include "cli/ManPage.h"

// Returns 2 for a wrong call and 1 for a failed write. VERSION has to be given for completion too,
// though only the man pages use it.
int main(int argc, char** argv) {
    using namespace litomer::cli;
    if (argc != 4) {
        std::cerr << "usage: make_cli_docs man-cli|man-window|completion VERSION OUT\n";
        return 2;
    }
    const std::string what = argv[1], version = argv[2];
    std::string text;
    if (what == "man-cli") {
        text = cli_man_page(version);
    } else if (what == "man-window") {
        text = window_man_page(version);
    } else if (what == "completion") {
        text = bash_completion();
    } else {
        std::cerr << "make_cli_docs: unknown document " << what << "\n";
        return 2;
    }
    std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
    out << text;
    // Closing first pushes the buffered text out, so the test below sees a late write error as
    // well as a failed open.
    out.close();
    if (!out) {
        std::cerr << "make_cli_docs: cannot write " << argv[3] << "\n";
        return 1;
    }
    return 0;
}
