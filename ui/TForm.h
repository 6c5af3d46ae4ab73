// A top-level window.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/TControl.h"

namespace litomer::ui {

class TForm : public TControl {
  public:
    TForm();
    ~TForm() override;

    const std::string& Caption() const { return caption_; }
    void setCaption(std::string caption);

    // The size of the client area; the window frame comes on top.
    void setClientSize(int width, int height);
    // Shows the window in the middle of the screen.
    void Show();
    // Closes the window (OnClose runs first).
    void Close();

    std::function<void()> OnClose;

    // Orders the keyboard focus chain by the TabOrder of every control,
    // parent by parent, as the design gives it: Tab walks the whole window,
    // finishing the controls of one area before it enters the next.
    void apply_tab_order();
    // Moves the focus to the next (or, with next false, the previous)
    // control of that chain that is shown, enabled and takes Tab focus,
    // going round at the ends. Returns false when no control can take it.
    bool focus_next(bool next);

  protected:
    // Deletes the widget tree; a derived form calls it in its destructor,
    // before its control members go.
    void destroy_window();

  private:
    std::string caption_;
    std::vector<QWidget*> tab_chain_;
};

}  // namespace litomer::ui
