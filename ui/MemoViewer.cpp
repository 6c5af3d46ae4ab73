/*
 * Shows a borrowed vector of lines by laying out just those rows that reach the viewport, one
 * unwrapped QTextLayout per line, built when needed and thrown away. The vertical scroll bar
 * counts lines, so its value is the index of the top row, and painting, hit testing and caret
 * placement start from it; the horizontal bar counts pixels. Most mouse and key input is turned
 * into a Pos and ends in moveCursor, which scrolls to the caret and repaints. The vector may grow
 * behind the view's back, so counted_ and measured_ record how much of it has been taken in and
 * syncCount catches up before input is handled.
 */
#include "ui/MemoViewer.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextDocument>
#include <algorithm>
#include <climits>

#include "ui/QtText.h"

namespace litomer::ui {

namespace {
// The editor's horizontal scroll step.
constexpr int kHorizontalStep = 20;
}  // namespace

// The view and its viewport both refuse focus, so a click can't take the keyboard from the editor.
// updateMetrics comes last because it reads the editor's document; with no lines set yet it finds
// only the margin and row height.
MemoViewer::MemoViewer(QPlainTextEdit* editor) : QAbstractScrollArea(editor), editor_(editor) {
    setObjectName(QStringLiteral("MemoView"));
    setFrameStyle(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    viewport()->setFocusPolicy(Qt::NoFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    setVisible(false);
    updateMetrics();
}

// Drops the state tied to the former vector before measuring the new one. Null is accepted and
// counts as no lines.
void MemoViewer::setLines(const WordList* lines) {
    lines_ = lines;
    cursor_ = anchor_ = Pos{};
    desired_x_ = -1;
    selecting_ = false;
    longest_ = measured_ = 0;
    content_width_ = 0;
    measureWidths(0);
    adjustScrollBars();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    restartBlink();
}

void MemoViewer::linesAppended() {
    QScrollBar* v = verticalScrollBar();
    // Must be read before syncCount raises the maximum. With 100 lines and 10 fitting, the value
    // 90 is the end; after 5 more lines the maximum is 95, and 90 would no longer look like the
    // end.
    const bool at_end = v->value() == v->maximum();
    syncCount();
    if (at_end) v->setValue(v->maximum());
    viewport()->update();
}

int MemoViewer::topLine() const {
    return verticalScrollBar()->value();
}

int MemoViewer::horizontalOffset() const {
    return horizontalScrollBar()->value();
}

// An index out of range gives an empty string, so layoutLine still returns a layout with one empty
// line.
QString MemoViewer::lineText(int line) const {
    if (line < 0 || line >= lineCount()) return QString();
    return to_qstring((*lines_)[static_cast<size_t>(line)]);
}

std::unique_ptr<QTextLayout> MemoViewer::layoutLine(int line) const {
    auto layout = std::make_unique<QTextLayout>(lineText(line), font());
    layout->setTextOption(editor_->document()->defaultTextOption());
    layout->beginLayout();
    QTextLine tl = layout->createLine();
    tl.setLeadingIncluded(true);
    // The width is far beyond real text, so nothing wraps and callers can rely on lineAt(0)
    // holding the whole line.
    tl.setLineWidth(qreal(INT_MAX) - 2 * margin_);
    // The left margin is part of the layout: x values from cursorToX, and those given to
    // xToCursor, include it.
    tl.setPosition(QPointF(margin_, 0));
    layout->endLayout();
    return layout;
}

void MemoViewer::updateMetrics() {
    margin_ = static_cast<int>(editor_->document()->documentMargin());
    QTextLayout probe(QStringLiteral("x"), font());
    probe.beginLayout();
    QTextLine tl = probe.createLine();
    tl.setLeadingIncluded(true);
    probe.endLayout();
    // At least 1, because line_height_ is a divisor in hit, linesInView and linesOnPage.
    line_height_ = std::max(1, static_cast<int>(tl.height()));
    if (lines_) {
        longest_ = measured_ = 0;
        content_width_ = 0;
        measureWidths(0);
    }
    adjustScrollBars();
}

// Finds the longest line by byte count and lays out that one alone, which keeps a huge list cheap.
// Lines before from are represented by longest_, so an append compares just the new ones. In a
// proportional font a shorter line can be wider; ensureCursorVisible widens the content when the
// caret gets there.
void MemoViewer::measureWidths(size_t from) {
    const size_t n = lines_ ? lines_->size() : 0;
    if (n == 0) return;
    const WordList& lines = *lines_;
    // Keeps the index valid if the vector now holds fewer lines than before.
    size_t longest = std::min(longest_, n - 1);
    for (size_t i = from; i < n; ++i) {
        if (lines[i].size() > lines[longest].size()) longest = i;
    }
    measured_ = n;
    if (longest != longest_ || content_width_ == 0) {
        longest_ = longest;
        const auto layout = layoutLine(static_cast<int>(longest));
        content_width_ = static_cast<int>(layout->lineAt(0).naturalTextWidth()) + 2 * margin_;
    }
}

int MemoViewer::linesInView() const {
    // The top margin and one more pixel are taken off first. A viewport 204 high with margin 4 and
    // rows of 20 gives 199 / 20 = 9, while linesOnPage gives 204 / 20 = 10.
    const int visible = viewport()->height() - margin_ - 1;
    const int fit = visible > 0 ? visible / line_height_ : 0;
    return std::min(fit, lineCount());
}

int MemoViewer::linesOnPage() const {
    // At least one, so that a page key moves the caret even in a viewport lower than a row.
    return std::max(1, viewport()->height() / line_height_);
}

// Goes by the count alone: lines changed in place without a change in number go unnoticed and need
// setLines. Measuring comes first because the horizontal range depends on content_width_.
void MemoViewer::syncCount() {
    if (lineCount() == counted_) return;
    measureWidths(measured_);
    adjustScrollBars();
}

void MemoViewer::adjustScrollBars() {
    counted_ = lineCount();
    const int fit = linesInView();
    QScrollBar* v = verticalScrollBar();
    // The last top row is the one that leaves a full view: 100 lines with 10 fitting scroll from 0
    // to 90. With fewer lines than fit, the range is empty.
    v->setRange(0, std::max(0, lineCount() - fit));
    v->setPageStep(fit);
    v->setSingleStep(1);
    QScrollBar* h = horizontalScrollBar();
    const int width = viewport()->width();
    h->setRange(0, std::max(0, content_width_ - width));
    h->setPageStep(width);
    h->setSingleStep(kHorizontalStep);
}

int MemoViewer::lineTop(int line) const {
    const int top = topLine();
    return (line - top) * line_height_ + (top == 0 ? margin_ : 0);
}

MemoViewer::Pos MemoViewer::hit(QPoint p) const {
    const int n = lineCount();
    if (n == 0) return Pos{};
    const int top = topLine();
    const int dy = p.y() - (top == 0 ? margin_ : 0);
    // Above the top row the division rounds away from zero, since plain integer division would put
    // -1 on the top row itself. With rows of 20, dy -1 gives (1 + 19) / 20 = 1 row up, -20 also 1,
    // and -21 gives 2.
    int line = top + (dy >= 0 ? dy / line_height_ : -((-dy + line_height_ - 1) / line_height_));
    // A point above or below the text falls on the first or last line.
    line = std::clamp(line, 0, n - 1);
    const auto layout = layoutLine(line);
    const int column = layout->lineAt(0).xToCursor(p.x() + horizontalOffset());
    return Pos{line, column};
}

bool MemoViewer::caretShown() const {
    // Focus is asked of the editor, as the view itself doesn't take it.
    return blink_on_ && editor_->hasFocus() && editable_;
}

// Shows the caret at once and starts a new blink phase, so it stays visible while it moves. The
// closing update also repaints a changed selection, which callers rely on.
void MemoViewer::restartBlink() {
    blink_on_ = true;
    const int flash = QApplication::cursorFlashTime();
    if (editor_->hasFocus() && editable_ && flash > 0) {
        // The flash time is a full on and off cycle: 1000 ms toggles the caret every 500. A time
        // of zero or less stops the timer and leaves a steady caret.
        blink_.start(flash / 2, this);
    } else {
        blink_.stop();
    }
    viewport()->update();
}

void MemoViewer::focusChanged() {
    restartBlink();
}

void MemoViewer::setEditable(bool on) {
    editable_ = on;
    restartBlink();
}

void MemoViewer::timerEvent(QTimerEvent* e) {
    // The base class may run timers of its own, so foreign ids are passed on.
    if (e->timerId() != blink_.timerId()) {
        QAbstractScrollArea::timerEvent(e);
        return;
    }
    blink_on_ = !blink_on_;
    viewport()->update();
}

void MemoViewer::changeEvent(QEvent* e) {
    QAbstractScrollArea::changeEvent(e);
    if (e->type() == QEvent::FontChange) {
        updateMetrics();
        viewport()->update();
    }
}

// A new size changes how many lines fit and so both ranges, but no text width, so nothing is
// measured again.
void MemoViewer::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    adjustScrollBars();
}

// Walks down from the top row until a row starts below the viewport. Rows outside the area to
// repaint are skipped before their layout is built, yet still count in the drawn range.
void MemoViewer::paintEvent(QPaintEvent* e) {
    QPainter painter(viewport());
    const QRect area = e->rect();
    painter.setPen(palette().text().color());
    // The highlight colour follows the editor's focus, or the selection would look inactive while
    // the user types.
    const QPalette::ColorGroup group = editor_->hasFocus() ? QPalette::Active : QPalette::Inactive;
    QTextCharFormat selected;
    selected.setBackground(palette().brush(group, QPalette::Highlight));
    selected.setForeground(palette().brush(group, QPalette::HighlightedText));
    const Pos from = std::min(anchor_, cursor_);
    const Pos to = std::max(anchor_, cursor_);

    const int n = lineCount();
    const int bottom = viewport()->height();
    // The layout already holds the margin, so only the scroll offset is applied.
    const qreal x = -horizontalOffset();
    int line = topLine();
    int y = lineTop(line);
    first_drawn_ = line;
    for (; line < n && y <= bottom; ++line, y += line_height_) {
        if (y + line_height_ < area.top() || y > area.bottom()) continue;
        const auto layout = layoutLine(line);
        QList<QTextLayout::FormatRange> ranges;
        if (hasSelection() && from.line <= line && line <= to.line) {
            // A selection begun on an earlier line starts before this one (as
            // the editor gives it): Qt then draws its left part from the line's
            // edge, not from a measured column, and rounds as the editor does.
            const int start = line == from.line ? from.column : -1;
            // A selection that goes on past the line takes its line break.
            const int end = line == to.line ? to.column : layout->text().size() + 1;
            if (end > start && end > 0)
                ranges.append(QTextLayout::FormatRange{start, end - start, selected});
        }
        layout->draw(&painter, QPointF(x, y), ranges, area);
        if (line == cursor_.line && caretShown()) {
            layout->drawCursor(&painter, QPointF(x, y), cursor_.column, editor_->cursorWidth());
        }
    }
    end_drawn_ = std::max(line, first_drawn_);
}

// Without select the anchor follows the caret and the selection collapses; with it the anchor
// stays and the selection stretches. desired_x_ is left to the callers.
void MemoViewer::moveCursor(Pos to, bool select) {
    cursor_ = to;
    if (!select) anchor_ = to;
    ensureCursorVisible();
    restartBlink();
}

// Scrolls no further than needed, first by lines and then by pixels; a caret already in view
// leaves both bars alone.
void MemoViewer::ensureCursorVisible() {
    if (lineCount() == 0) return;
    QScrollBar* v = verticalScrollBar();
    if (cursor_.line < v->value()) {
        v->setValue(cursor_.line);
    } else if (lineTop(cursor_.line) + line_height_ > viewport()->height()) {
        // The caret's line goes to the bottom edge, as in the editor.
        v->setValue(cursor_.line - linesOnPage() + 1);
    }
    const auto layout = layoutLine(cursor_.line);
    const int x = static_cast<int>(layout->lineAt(0).cursorToX(cursor_.column));
    QScrollBar* h = horizontalScrollBar();
    const int width = viewport()->width();
    if (x - margin_ < h->value()) {
        h->setValue(std::max(0, x - margin_));
    } else if (x + margin_ > h->value() + width) {
        // A caret at x 900 with margin 4 in a width of 600 needs an offset of 304.
        const int want = x + margin_ - width;
        if (want > h->maximum()) {
            // The caret's line is wider than the one measured. Without a larger range the scroll
            // bar would cut the offset short and leave the caret out of sight.
            content_width_ = std::max(content_width_, x + margin_);
            adjustScrollBars();
        }
        h->setValue(want);
    }
}

// Sets both ends directly instead of through moveCursor, so the view doesn't jump to the end. With
// no lines both ends are equal and nothing is selected.
void MemoViewer::selectAll() {
    const int n = lineCount();
    anchor_ = Pos{};
    cursor_ = n ? Pos{n - 1, static_cast<int>(lineText(n - 1).size())} : Pos{};
    desired_x_ = -1;
    restartBlink();
}

QString MemoViewer::selectedText() const {
    const int n = lineCount();
    if (!hasSelection() || n == 0) return QString();
    // Pos compares by line, then column, so this puts the ends in text order whichever way the
    // user dragged.
    const Pos from = std::min(anchor_, cursor_);
    const Pos to = std::max(anchor_, cursor_);
    // Windows-1251 gives one character per byte, so columns count bytes.
    const WordList& lines = *lines_;
    // A negative end means the end of the line, and both bounds are held within it. For the lines
    // "abc", "de" and "fghi", a selection from (0, 1) to (2, 2) yields "bc", "de" and "fg".
    auto piece = [&](int line, int begin, int end) {
        const std::string_view s = lines[static_cast<size_t>(line)];
        const size_t b = std::min(static_cast<size_t>(std::max(begin, 0)), s.size());
        const size_t e = end < 0 ? s.size() : std::min(static_cast<size_t>(end), s.size());
        return std::string_view(s).substr(b, e > b ? e - b : 0);
    };
    std::string text;
    const int last = std::min(to.line, n - 1);
    size_t size = 0;
    // One more for each line break, so the text is built in a single allocation.
    for (int i = from.line; i <= last; ++i) size += lines[static_cast<size_t>(i)].size() + 1;
    text.reserve(size);
    for (int i = from.line; i <= last; ++i) {
        if (i > from.line) text += '\n';
        text += piece(i, i == from.line ? from.column : 0, i == to.line ? to.column : -1);
    }
    return to_qstring(text);
}

void MemoViewer::copy() const {
    // An empty selection leaves the clipboard as it was.
    if (!hasSelection()) return;
    QApplication::clipboard()->setText(selectedText());
}

// Select All and Copy are taken even when there are no lines; other keys then return false. A
// caret key that can't move, such as Down on the last line, still counts as handled.
bool MemoViewer::handleKey(QKeyEvent* e) {
    if (e->matches(QKeySequence::SelectAll)) {
        selectAll();
        return true;
    }
    if (e->matches(QKeySequence::Copy)) {
        copy();
        return true;
    }
    syncCount();
    const int n = lineCount();
    if (n == 0) return false;
    auto length = [&](int line) { return static_cast<int>((*lines_)[line].size()); };
    // The moves below are worked out from this copy, as moveCursor overwrites cursor_.
    const Pos c = cursor_;
    const int page = linesOnPage();
    struct Move {
        QKeySequence::StandardKey key;
        QKeySequence::StandardKey select_key;
    };
    // The order must match the rows of kMoves: the index of the matching row is used as a Kind in
    // the switch.
    enum Kind {
        kNextChar,
        kPrevChar,
        kNextWord,
        kPrevWord,
        kNextLine,
        kPrevLine,
        kNextPage,
        kPrevPage,
        kLineStart,
        kLineEnd,
        kDocStart,
        kDocEnd,
        kCount
    };
    static const Move kMoves[kCount] = {
        {QKeySequence::MoveToNextChar, QKeySequence::SelectNextChar},
        {QKeySequence::MoveToPreviousChar, QKeySequence::SelectPreviousChar},
        {QKeySequence::MoveToNextWord, QKeySequence::SelectNextWord},
        {QKeySequence::MoveToPreviousWord, QKeySequence::SelectPreviousWord},
        {QKeySequence::MoveToNextLine, QKeySequence::SelectNextLine},
        {QKeySequence::MoveToPreviousLine, QKeySequence::SelectPreviousLine},
        {QKeySequence::MoveToNextPage, QKeySequence::SelectNextPage},
        {QKeySequence::MoveToPreviousPage, QKeySequence::SelectPreviousPage},
        {QKeySequence::MoveToStartOfLine, QKeySequence::SelectStartOfLine},
        {QKeySequence::MoveToEndOfLine, QKeySequence::SelectEndOfLine},
        {QKeySequence::MoveToStartOfDocument, QKeySequence::SelectStartOfDocument},
        {QKeySequence::MoveToEndOfDocument, QKeySequence::SelectEndOfDocument},
    };
    int kind = 0;
    bool select = false;
    for (; kind < kCount; ++kind) {
        if (e->matches(kMoves[kind].key)) break;
        if (e->matches(kMoves[kind].select_key)) {
            select = true;
            break;
        }
    }
    if (kind == kCount) return false;

    // Up, Down and the page keys keep the caret's x.
    auto vertical = [&](int line) {
        line = std::clamp(line, 0, n - 1);
        // The first vertical move notes the caret's x and later ones reuse it, so passing through
        // a short line doesn't pull the caret left for good.
        if (desired_x_ < 0) desired_x_ = layoutLine(c.line)->lineAt(0).cursorToX(c.column);
        const qreal x = desired_x_;
        const int column = layoutLine(line)->lineAt(0).xToCursor(x);
        moveCursor(Pos{line, column}, select);
        desired_x_ = x;
    };
    // At a line's end a forward step goes to the start of the next line, and at column 0 a
    // backward step goes to the end of the previous one. At the ends of the text the caret stays.
    auto word = [&](bool forward) {
        const auto layout = layoutLine(c.line);
        if (forward) {
            if (c.column >= length(c.line)) {
                return c.line + 1 < n ? Pos{c.line + 1, 0} : c;
            }
            return Pos{c.line, layout->nextCursorPosition(c.column, QTextLayout::SkipWords)};
        }
        if (c.column == 0) return c.line > 0 ? Pos{c.line - 1, length(c.line - 1)} : c;
        return Pos{c.line, layout->previousCursorPosition(c.column, QTextLayout::SkipWords)};
    };
    // A sideways move or a jump forgets the kept x, so the next vertical move starts from the new
    // column.
    desired_x_ = (kind == kNextLine || kind == kPrevLine || kind == kNextPage || kind == kPrevPage)
                     ? desired_x_
                     : -1;
    switch (kind) {
        case kNextChar:
            moveCursor(c.column < length(c.line) ? Pos{c.line, c.column + 1}
                       : c.line + 1 < n          ? Pos{c.line + 1, 0}
                                                 : c,
                       select);
            break;
        case kPrevChar:
            moveCursor(c.column > 0 ? Pos{c.line, c.column - 1}
                       : c.line > 0 ? Pos{c.line - 1, length(c.line - 1)}
                                    : c,
                       select);
            break;
        case kNextWord:
            moveCursor(word(true), select);
            break;
        case kPrevWord:
            moveCursor(word(false), select);
            break;
        case kNextLine:
            if (c.line + 1 < n) vertical(c.line + 1);
            break;
        case kPrevLine:
            if (c.line > 0) vertical(c.line - 1);
            break;
        case kNextPage:
            verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
            vertical(c.line + page);
            break;
        case kPrevPage:
            verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepSub);
            vertical(c.line - page);
            break;
        case kLineStart:
            moveCursor(Pos{c.line, 0}, select);
            break;
        case kLineEnd:
            moveCursor(Pos{c.line, length(c.line)}, select);
            break;
        case kDocStart:
            moveCursor(Pos{}, select);
            break;
        case kDocEnd:
            moveCursor(Pos{n - 1, length(n - 1)}, select);
            break;
    }
    return true;
}

void MemoViewer::mousePressEvent(QMouseEvent* e) {
    editor_->setFocus(Qt::MouseFocusReason);
    // Appended lines are taken in before hit, so that the scroll ranges cover a line the caret may
    // land on.
    syncCount();
    if (e->button() != Qt::LeftButton) return;
    desired_x_ = -1;
    selecting_ = true;
    moveCursor(hit(e->position().toPoint()), e->modifiers() & Qt::ShiftModifier);
}

void MemoViewer::mouseMoveEvent(QMouseEvent* e) {
    // selecting_ is off after a double-click, so a small movement with the button still down
    // doesn't spoil the selected word. A drag outside the viewport scrolls through moveCursor.
    if (!selecting_ || !(e->buttons() & Qt::LeftButton)) return;
    moveCursor(hit(e->position().toPoint()), true);
}

void MemoViewer::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    selecting_ = false;
    QClipboard* clipboard = QApplication::clipboard();
    // Only some platforms, such as X11, have a separate selection clipboard for the middle button.
    if (hasSelection() && clipboard->supportsSelection()) {
        clipboard->setText(selectedText(), QClipboard::Selection);
    }
}

// Grows the selection both ways over letters and digits: in "two words" a hit at column 6 selects
// 4 to 9. Between two other characters it stays empty.
void MemoViewer::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && lineCount() > 0) {
        const Pos at = hit(e->position().toPoint());
        const auto layout = layoutLine(at.line);
        const QString text = layout->text();
        int begin = at.column;
        int end = at.column;
        while (begin > 0 && text[begin - 1].isLetterOrNumber()) --begin;
        while (end < text.size() && text[end].isLetterOrNumber()) ++end;
        anchor_ = Pos{at.line, begin};
        cursor_ = Pos{at.line, end};
        selecting_ = false;
        restartBlink();
    }
    // Runs for other buttons too, and when there are no lines.
    if (onDoubleClick) onDoubleClick();
}

void MemoViewer::contextMenuEvent(QContextMenuEvent* e) {
    QMenu menu(this);
    QAction* copy_action =
        menu.addAction(QCoreApplication::translate("QWidgetTextControl", "&Copy"));
    copy_action->setEnabled(hasSelection());
    QAction* paste_action = nullptr;
    if (editable_) {
        paste_action = menu.addAction(QCoreApplication::translate("QWidgetTextControl", "&Paste"));
        const QMimeData* data = QApplication::clipboard()->mimeData();
        paste_action->setEnabled(data && data->hasText());
    }
    menu.addSeparator();
    QAction* all_action =
        menu.addAction(QCoreApplication::translate("QWidgetTextControl", "Select All"));
    all_action->setEnabled(lineCount() > 0);
    // The result is null when the menu is dismissed, and paste_action is null in a view that isn't
    // editable. Hence the test of chosen below, without which dismissing the menu would paste.
    QAction* chosen = menu.exec(e->globalPos());
    if (chosen == copy_action) {
        copy();
    } else if (chosen && chosen == paste_action) {
        if (onPaste) onPaste();
    } else if (chosen == all_action) {
        selectAll();
    }
}

}  // namespace litomer::ui
