// A search's view of the window while it runs: the message pump, the running
// flag, the progress panel and, for searches that show words as they find
// them, the result memo.
#pragma once

#include "app/TForm1.h"
#include "search/RunContext.h"
#include "ui/TApplication.h"

namespace litomer {

class WindowRunContext : public RunContext {
  public:
    explicit WindowRunContext(TForm1& form) : form_(form) {}

    // A search pumps for every key it looks at. Only one call in kPumpEvery
    // asks the application, the first of a run always: the calls between
    // cost next to nothing, and a stop is still seen within a small part of
    // a millisecond. Each ask reads the clock, which costs more here than
    // looking at a key: at one in 64, a walk over a million keys spent
    // about 2 ms on it.
    void pump() override {
        if (--until_pump_ > 0) return;
        until_pump_ = kPumpEvery;
        ui::Application->ProcessMessages();
    }
    // As n calls of pump(): only the calls that ask the application can
    // change the flag, so only they are made.
    size_t pump_many(size_t n) override {
        size_t done = 0;
        while (n - done >= static_cast<size_t>(until_pump_)) {
            done += static_cast<size_t>(until_pump_);
            until_pump_ = kPumpEvery;
            ui::Application->ProcessMessages();
            if (!running()) return done;
        }
        until_pump_ -= static_cast<int>(n - done);
        return n;
    }
    bool running() const override { return form_.state.running; }
    void progress(const std::string& text) override { form_.StatusBar1.Panels(1).setText(text); }

  protected:
    static constexpr int kPumpEvery = 512;
    TForm1& form_;
    int until_pump_ = 1;
};

}  // namespace litomer
