// litomer-cli: the entry point.
#include <signal.h>
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "cli/CliMain.h"
#include "cli/CliRunContext.h"
#include "cli/FdOutput.h"

int main(int argc, char** argv) {
    using namespace litomer::cli;
    std::ios::sync_with_stdio(false);
    // A reader that goes away (a closed pipe) shows as a failed write, which
    // ends the program quietly, instead of killing it.
    ::signal(SIGPIPE, SIG_IGN);
    FdOutput out_buf(1);
    std::ostream out(&out_buf);
    install_interrupt_handler();
    std::vector<std::string> args(argv + 1, argv + argc);
    // The executable's own path finds the base, however it was started.
    std::string exe(4096, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", exe.data(), exe.size());
    exe = n > 0 ? exe.substr(0, static_cast<size_t>(n)) : std::string(argc > 0 ? argv[0] : "");
    return run_cli(args, exe, {std::cin, out, std::cerr, ::isatty(2) == 1, [&out_buf] {
                                   return out_buf.error();
                               }});
}
