// The run context of the terminal: no window to pump; the running flag is
// cleared by Ctrl-C.
#pragma once

#include <csignal>

#include "search/RunContext.h"

namespace litomer::cli {

// Lets the first SIGINT clear the running flag instead of ending the
// process (a second one ends it as usual).
void install_interrupt_handler();
// Clears the running flag as Ctrl-C does; and sets it again.
void request_stop();
void clear_stop();
// While idle, Ctrl-C ends the program at once, as it would without the
// handler: a batch is idle while it waits for its next line, when no search
// runs and every answer is written out. Otherwise the first Ctrl-C would only
// clear a flag that no search is there to see.
void set_idle(bool idle);
// Whether Ctrl-C (or request_stop) cleared the flag.
extern volatile std::sig_atomic_t g_stop;
inline bool stop_requested() {
    return g_stop != 0;
}

class CliRunContext : public RunContext {
  public:
    void pump() override {}
    // Nothing to pump: the flag is read once.
    size_t pump_many(size_t n) override { return n == 0 || running() ? n : 1; }
    bool wants_pumps() const override { return false; }
    bool running() const override { return !stop_requested(); }
    void progress(const std::string& text) override { (void)text; }
};

}  // namespace litomer::cli
