#include "cli/CliRunContext.h"

#include <csignal>

namespace litomer::cli {

volatile std::sig_atomic_t g_stop = 0;

namespace {

extern "C" void on_interrupt(int) {
    g_stop = 1;
    std::signal(SIGINT, SIG_DFL);
}

}  // namespace

void install_interrupt_handler() {
    std::signal(SIGINT, on_interrupt);
}

void request_stop() {
    g_stop = 1;
}

void clear_stop() {
    g_stop = 0;
}

}  // namespace litomer::cli
