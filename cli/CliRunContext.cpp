#include "cli/CliRunContext.h"

#include <csignal>

namespace litomer::cli {

volatile std::sig_atomic_t g_stop = 0;

namespace {

volatile std::sig_atomic_t g_idle = 0;

extern "C" void on_interrupt(int) {
    std::signal(SIGINT, SIG_DFL);
    if (g_idle) {
        // Delivered once this handler returns, with the default action.
        std::raise(SIGINT);
        return;
    }
    g_stop = 1;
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

void set_idle(bool idle) {
    g_idle = idle ? 1 : 0;
}

}  // namespace litomer::cli
