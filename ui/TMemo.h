// A multi-line text field.
//
// Lines are the lines as typed or set, split at line breaks (not the lines
// that word wrap shows); a line break at the very end starts no further line.
// The wrapper keeps the lines, so reading them back costs nothing; an edit by
// the user is taken into them as it happens.
// Lines set or appended by code reach the widget when the window next
// processes its events (one widget update however many changes came before).
// A long list in an unwrapped field is shown by a light view that draws only
// the lines in sight; the text goes into the editor when the user starts to
// change it.
// Tab and Shift+Tab move the keyboard focus, as in a standard memo; a tab
// character is never typed into the text.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "text/WordList.h"
#include "ui/TControl.h"

namespace litomer::ui {

enum class TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

class TMemo : public TControl {
  public:
    void create(TControl& parent, std::string_view name);
    bool TabStop() const override { return true; }

    const WordList& Lines() const { return lines_; }
    int LineCount() const { return static_cast<int>(lines_.size()); }
    // Replaces the whole text with lines.
    void setLines(WordList lines);
    // Adds one line at the end; the widget shows it when the window next
    // processes its events.
    void AppendLine(std::string_view line);
    void Clear() { setLines(WordList()); }
    // Clears the memo and gives its lines back, with their room: a list about
    // to be filled again keeps its pages instead of faulting in fresh ones.
    WordList TakeLines();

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
    // What shows the lines: the text editor, or the light view over it (the
    // editor then stays empty and read-only underneath).
    enum class Display { kEditor, kView };

    void schedule_flush();
    void flush_pending();
    // Takes the editor's text into lines_ after the user changed it.
    void take_in_edit();
    // Loads lines_ into the editor.
    void show_lines();
    // Shows lines_ in the light view, the editor left empty.
    void view_lines();
    // Moves the text from the view into the editor, caret and scroll kept.
    void take_over();
    // Hides the view and gives the editor back its settings.
    void leave_view();

    WordList lines_;
    Display display_ = Display::kEditor;
    // The display shows text older than lines_: the next flush shows lines_
    // afresh (in the editor or the view, whichever suits them).
    bool reload_ = false;
    // Lines at the start of lines_ that the editor holds; the rest were
    // appended and reach it at the next flush. Only for Display::kEditor
    // without reload_.
    size_t in_editor_ = 0;
    bool flush_scheduled_ = false;
    bool read_only_ = false;
    bool word_wrap_ = true;
    TScrollStyle scroll_bars_ = TScrollStyle::ssNone;
};

}  // namespace litomer::ui
