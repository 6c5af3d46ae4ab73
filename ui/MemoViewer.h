// A read-only view of many lines for TMemo.
//
// It lies over the memo's text editor and draws only the lines in sight,
// straight from the memo's own line vector, so showing a list costs the same
// however long it is. It looks like the editor underneath (same font,
// colours, margins, line spacing and scroll steps) and takes the mouse: it
// scrolls, places a caret, selects, copies. Keys reach it through the editor,
// which keeps the keyboard focus; a key or command that would change the text
// is the memo's cue to load the lines into the editor and hand over.
#pragma once

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QString>
#include <QTextLayout>
#include <compare>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "text/WordList.h"

class QPlainTextEdit;

namespace litomer::ui {

class MemoViewer : public QAbstractScrollArea {
  public:
    // A place in the text: line index and character index within the line.
    struct Pos {
        int line = 0;
        int column = 0;
        friend bool operator==(const Pos&, const Pos&) = default;
        friend auto operator<=>(const Pos&, const Pos&) = default;
    };

    explicit MemoViewer(QPlainTextEdit* editor);

    // Shows lines from the top with the caret at the start. The vector must
    // outlive the view or the next call.
    void setLines(const WordList* lines);
    // Lines were added at the end; a view scrolled to the bottom (or not
    // scrolled at all) stays at the bottom.
    void linesAppended();

    int topLine() const;
    // Lines drawn in the last paint, first and one past the last.
    int firstDrawnLine() const { return first_drawn_; }
    int endDrawnLine() const { return end_drawn_; }
    Pos cursor() const { return cursor_; }
    Pos anchor() const { return anchor_; }
    int horizontalOffset() const;

    void selectAll();
    bool hasSelection() const { return anchor_ != cursor_; }
    // The selected text with lines joined by '\n'.
    QString selectedText() const;
    void copy() const;

    // Handles a key that moves the caret, selects or copies; false for any
    // other key.
    bool handleKey(QKeyEvent* e);
    // The editor gained or lost the keyboard focus.
    void focusChanged();
    // Whether the text may be changed: a caret shows and paste is offered.
    void setEditable(bool on);

    // A double-click after the view's own handling.
    std::function<void()> onDoubleClick;
    // The user asked to paste through the context menu.
    std::function<void()> onPaste;

  protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void timerEvent(QTimerEvent* e) override;
    void changeEvent(QEvent* e) override;

  private:
    int lineCount() const { return lines_ ? static_cast<int>(lines_->size()) : 0; }
    QString lineText(int line) const;
    // The line laid out as the editor lays out a block.
    std::unique_ptr<QTextLayout> layoutLine(int line) const;
    void updateMetrics();
    void adjustScrollBars();
    // Takes in lines added since the scroll bars were last set.
    void syncCount();
    // Lines wholly in sight at the top of the text (below the top margin).
    int linesInView() const;
    // Lines wholly in sight when scrolled: what a page key moves.
    int linesOnPage() const;
    int lineTop(int line) const;  // in viewport coordinates
    Pos hit(QPoint p) const;
    void moveCursor(Pos to, bool select);
    void ensureCursorVisible();
    void restartBlink();
    bool caretShown() const;
    void measureWidths(size_t from);

    QPlainTextEdit* editor_;
    const WordList* lines_ = nullptr;
    Pos cursor_;
    Pos anchor_;
    qreal desired_x_ = -1;  // where Up/Down keep the caret, in layout units
    bool selecting_ = false;
    int line_height_ = 1;
    int margin_ = 4;
    size_t longest_ = 0;     // index of the longest line measured so far
    size_t measured_ = 0;    // lines looked at for the longest one
    int content_width_ = 0;  // widest line's width with both margins
    QBasicTimer blink_;
    bool blink_on_ = true;
    bool editable_ = true;
    int first_drawn_ = 0;
    int end_drawn_ = 0;
    int counted_ = 0;  // lines the scroll bars were set for
};

}  // namespace litomer::ui
