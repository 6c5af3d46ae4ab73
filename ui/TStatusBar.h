// A status bar of side-by-side panels, kept at the bottom of its parent.
//
// Panel texts live in the wrapper; setting one only marks the bar for a
// repaint, so a search may write its progress for every key cheaply.
#pragma once

#include <functional>

#include <deque>
#include <string>
#include <string_view>

#include "ui/TControl.h"

namespace litomer::ui {

class TStatusBar;

class TStatusPanel {
  public:
    TStatusPanel(TStatusBar* bar, int width) : bar_(bar), width_(width) {}
    const std::string& Text() const { return text_; }
    void setText(std::string_view text);
    int Width() const { return width_; }

    // Told every new text (tests follow the progress of a run with it).
    std::function<void(const std::string&)> OnTextChanged;

  private:
    TStatusBar* bar_;
    int width_;
    std::string text_;
};

class TStatusBar : public TControl {
  public:
    void create(TControl& parent, std::string_view name);

    void addPanel(int width, std::string_view text);
    TStatusPanel& Panels(int i) { return panels_.at(static_cast<size_t>(i)); }
    const TStatusPanel& Panels(int i) const { return panels_.at(static_cast<size_t>(i)); }
    int PanelCount() const { return static_cast<int>(panels_.size()); }

    // Keeps the bar at the bottom of its parent with the margins it has now,
    // following the parent's width.
    void setAlignBottom();

    // For the panels: a text changed.
    void request_repaint();
    // For the widget: painted.
    void painted() { repaint_pending_ = false; }

  private:
    std::deque<TStatusPanel> panels_;
    bool repaint_pending_ = false;
};

}  // namespace litomer::ui
