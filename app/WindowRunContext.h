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

    void pump() override { ui::Application->ProcessMessages(); }
    bool running() const override { return form_.state.running; }
    void progress(const std::string& text) override { form_.StatusBar1.Panels(1).setText(text); }

  protected:
    TForm1& form_;
};

}  // namespace litomer
