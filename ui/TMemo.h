// A multi-line text field.
//
// Lines are the lines as typed or set, split at line breaks (not the lines
// that word wrap shows); a line break at the very end starts no further line.
// The wrapper keeps the lines it was given, so reading them back costs
// nothing; after the user edits the field they are read from it again.
// Lines set or appended by code reach the widget when the window next
// processes its events (one widget update however many changes came before).
// A long list in an unwrapped field is shown by a light view that draws only
// the lines in sight; the text goes into the editor when the user starts to
// change it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/TControl.h"

namespace litomer::ui {

enum class TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

class TMemo : public TControl {
  public:
    void create(TControl& parent, std::string_view name);
    bool TabStop() const override { return true; }

    const std::vector<std::string>& Lines() const;
    int LineCount() const { return static_cast<int>(Lines().size()); }
    // Replaces the whole text with lines.
    void setLines(std::vector<std::string> lines);
    // Adds one line at the end; the widget shows it when the window next
    // processes its events.
    void AppendLine(std::string line);
    void Clear() { setLines({}); }

    // The lines joined by CR LF, as the field holds them (no break after the
    // last line).
    std::string Text() const;
    // Every line followed by CR LF.
    std::string LinesText() const;
    // Sets the text; CR LF, CR and LF all break lines.
    void setText(const std::string& text);

    bool ReadOnly() const;
    void setReadOnly(bool on);
    bool WordWrap() const { return word_wrap_; }
    void setWordWrap(bool on);
    TScrollStyle ScrollBars() const { return scroll_bars_; }
    void setScrollBars(TScrollStyle style);

    void SelectAll();
    void setColor(TColor color) override;

    // After the field's own double-click handling.
    std::function<void()> OnDblClick;

  private:
    void schedule_flush();
    void flush_pending();
    void show_lines();
    // Shows lines_ in the light view, the editor left empty.
    void view_lines();
    // Moves the text from the view into the editor, caret and scroll kept.
    void take_over();
    // Hides the view and gives the editor back its settings.
    void leave_view();

    mutable std::vector<std::string> lines_;
    mutable bool user_edited_ = false;
    bool setting_ = false;
    std::string pending_;  // appended lines not yet in the widget, '\n'-joined
    bool flush_scheduled_ = false;
    mutable bool widget_empty_ = true;
    bool widget_stale_ = false;  // the widget shows older lines than lines_
    bool viewing_ = false;       // the light view shows lines_
    bool read_only_ = false;
    bool word_wrap_ = true;
    TScrollStyle scroll_bars_ = TScrollStyle::ssNone;
};

}  // namespace litomer::ui
