#include "ui/TMemo.h"

#include <QKeyEvent>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPalette>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <climits>
#include <stdexcept>

#include "ui/MemoViewer.h"

#include "ui/QtText.h"
#include "ui/TApplication.h"

namespace litomer::ui {

namespace {
// Lists this long in an unwrapped field go to the light view: loading them
// into the editor would cost more than a frame.
constexpr size_t kViewFrom = 2000;

// Whether a key changes the text (as opposed to moving, selecting or
// copying).
bool edits_text(QKeyEvent* e) {
    static const QKeySequence::StandardKey kEdits[] = {
        QKeySequence::Paste,
        QKeySequence::Cut,
        QKeySequence::Undo,
        QKeySequence::Redo,
        QKeySequence::Delete,
        QKeySequence::Backspace,
        QKeySequence::DeleteStartOfWord,
        QKeySequence::DeleteEndOfWord,
        QKeySequence::DeleteEndOfLine,
        QKeySequence::DeleteCompleteLine,
        QKeySequence::InsertParagraphSeparator,
        QKeySequence::InsertLineSeparator,
    };
    for (QKeySequence::StandardKey k : kEdits) {
        if (e->matches(k)) return true;
    }
    switch (e->key()) {
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return true;
        default:
            break;
    }
    const QString text = e->text();
    return !text.isEmpty() && text[0].isPrint();
}

class MemoWidget : public QPlainTextEdit {
  public:
    MemoWidget(TMemo* owner, QWidget* parent)
        : QPlainTextEdit(parent), owner_(owner), viewer_(new MemoViewer(this)) {}

    MemoViewer* viewer() const { return viewer_; }
    // Called before a key that edits reaches the editor while the view shows.
    std::function<void()> onEditKey;

  protected:
    void keyPressEvent(QKeyEvent* e) override {
        // Tab moves the focus before a key press gets here; what is left (with
        // Ctrl) goes to the window, never into the text.
        if (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab || e->text() == u"\t") {
            e->ignore();
            return;
        }
        if (viewer_->isVisible()) {
            if (viewer_->handleKey(e)) return;
            if (edits_text(e) && onEditKey) onEditKey();
        }
        QPlainTextEdit::keyPressEvent(e);
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        QPlainTextEdit::mouseDoubleClickEvent(e);
        if (owner_->OnDblClick) Application->dispatch(owner_->OnDblClick);
    }
    void focusInEvent(QFocusEvent* e) override {
        QPlainTextEdit::focusInEvent(e);
        viewer_->focusChanged();
    }
    void focusOutEvent(QFocusEvent* e) override {
        QPlainTextEdit::focusOutEvent(e);
        viewer_->focusChanged();
    }
    void resizeEvent(QResizeEvent* e) override {
        QPlainTextEdit::resizeEvent(e);
        viewer_->setGeometry(contentsRect());
    }

  private:
    TMemo* owner_;
    MemoViewer* viewer_;
};

void set_scroll_bars(QAbstractScrollArea* w, TScrollStyle style) {
    const bool v = style == TScrollStyle::ssVertical || style == TScrollStyle::ssBoth;
    const bool h = style == TScrollStyle::ssHorizontal || style == TScrollStyle::ssBoth;
    w->setVerticalScrollBarPolicy(v ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    w->setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

MemoWidget* memo(const TMemo& m) {
    return static_cast<MemoWidget*>(m.widget());
}

// Splits at CR LF, CR or LF; a break at the very end starts no further line.
WordList split_lines(std::string_view text) {
    WordList lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            lines.push_back(text.substr(start, i - start));
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            start = i + 1;
        }
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}
}  // namespace

void TMemo::create(TControl& parent, std::string_view name) {
    auto* w = new MemoWidget(this, parent.widget());
    attach(w, &parent, name);
    w->setTabChangesFocus(true);
    // Changes made by code go in with the widget's signals blocked: this is
    // the user's edit.
    QObject::connect(w, &QPlainTextEdit::textChanged, w, [this] { take_in_edit(); });
    MemoViewer* v = w->viewer();
    v->onDoubleClick = [this] {
        if (OnDblClick) Application->dispatch(OnDblClick);
    };
    v->onPaste = [this, w] {
        if (read_only_) return;
        take_over();
        w->paste();
    };
    w->onEditKey = [this] {
        if (!read_only_) take_over();
    };
    setWordWrap(true);
    setScrollBars(TScrollStyle::ssNone);
}

void TMemo::take_in_edit() {
    // Only the editor takes typing; under the view it is empty and read-only.
    // ui/ lies below base/ and its LITOMER_CHECK: the same check, spelt out.
    if (display_ != Display::kEditor)
        throw std::logic_error("take_in_edit while the memo shows its view");
    WordList lines = split_lines(from_qstring(memo(*this)->toPlainText()));
    const size_t typed = lines.size();
    // The user's text is the content now; lines appended by code that the
    // editor does not show yet follow it. Older lines waiting to replace the
    // editor's text are dropped: the user changed what they saw.
    if (!reload_ && in_editor_ < lines_.size()) lines.append(lines_, in_editor_, lines_.size());
    lines_ = std::move(lines);
    in_editor_ = typed;
    reload_ = false;
}

void TMemo::setLines(WordList lines) {
    lines_ = std::move(lines);
    reload_ = true;
    schedule_flush();
}

WordList TMemo::TakeLines() {
    WordList lines = std::move(lines_);
    setLines(WordList());
    return lines;
}

void TMemo::setText(const std::string& text) {
    setLines(split_lines(text));
}

void TMemo::show_lines() {
    const size_t size = lines_.text_size() + lines_.size();
    std::string joined;
    joined.reserve(size);
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (i) joined += '\n';
        joined += lines_[i];
    }
    QPlainTextEdit* w = memo(*this);
    const QSignalBlocker by_code(w);
    w->setPlainText(to_qstring(joined));
    in_editor_ = lines_.size();
    reload_ = false;
}

void TMemo::view_lines() {
    MemoWidget* w = memo(*this);
    if (!w->document()->isEmpty()) {
        const QSignalBlocker by_code(w);
        w->clear();
    }
    in_editor_ = 0;
    // The editor stays empty underneath; nothing may type into it.
    w->setReadOnly(true);
    set_scroll_bars(w, TScrollStyle::ssNone);
    MemoViewer* v = w->viewer();
    v->setGeometry(w->contentsRect());
    v->setLines(&lines_);
    v->setVisible(true);
    v->raise();
    display_ = Display::kView;
    reload_ = false;
}

void TMemo::take_over() {
    if (display_ != Display::kView) return;
    MemoWidget* w = memo(*this);
    MemoViewer* v = w->viewer();
    const MemoViewer::Pos anchor = v->anchor();
    const MemoViewer::Pos cursor = v->cursor();
    const int top = v->topLine();
    const int left = v->horizontalOffset();
    leave_view();
    show_lines();
    QTextDocument* doc = w->document();
    auto position = [doc](MemoViewer::Pos p) {
        const QTextBlock block = doc->findBlockByNumber(p.line);
        if (!block.isValid()) return std::max(0, doc->characterCount() - 1);
        return block.position() + std::min(p.column, block.length() - 1);
    };
    QTextCursor c(doc);
    c.setPosition(position(anchor));
    c.setPosition(position(cursor), QTextCursor::KeepAnchor);
    w->setTextCursor(c);
    w->verticalScrollBar()->setValue(top);
    w->horizontalScrollBar()->setValue(left);
}

void TMemo::leave_view() {
    if (display_ != Display::kView) return;
    display_ = Display::kEditor;
    MemoWidget* w = memo(*this);
    w->viewer()->setVisible(false);
    w->viewer()->setLines(nullptr);
    w->setReadOnly(read_only_);
    set_scroll_bars(w, scroll_bars_);
}

void TMemo::AppendLine(std::string_view line) {
    lines_.push_back(line);
    schedule_flush();
}

void TMemo::schedule_flush() {
    if (flush_scheduled_) return;
    flush_scheduled_ = true;
    QMetaObject::invokeMethod(
        widget(), [this] { flush_pending(); }, Qt::QueuedConnection);
}

void TMemo::flush_pending() {
    flush_scheduled_ = false;
    const bool viewable = !word_wrap_ && lines_.size() >= kViewFrom;
    // Lines appended one by one past the limit go to the view as well.
    bool grown = false;
    if (viewable && display_ == Display::kEditor && !reload_) grown = reload_ = true;
    if (reload_) {
        if (viewable) {
            // A list that grew keeps following its end, as the editor did.
            const QScrollBar* bar = memo(*this)->verticalScrollBar();
            const bool at_end = grown && bar->value() == bar->maximum();
            view_lines();
            if (at_end) memo(*this)->viewer()->verticalScrollBar()->setValue(INT_MAX);
        } else {
            leave_view();
            show_lines();
        }
        return;
    }
    if (display_ == Display::kView) {
        memo(*this)->viewer()->linesAppended();
        return;
    }
    if (in_editor_ == lines_.size()) return;
    std::string appended;
    for (size_t i = in_editor_; i < lines_.size(); ++i) {
        if (i > in_editor_) appended += '\n';
        appended += lines_[i];
    }
    QPlainTextEdit* w = memo(*this);
    const QSignalBlocker by_code(w);
    if (in_editor_ == 0) {
        w->setPlainText(to_qstring(appended));
    } else {
        w->appendPlainText(to_qstring(appended));
    }
    in_editor_ = lines_.size();
}

std::string TMemo::Text() const {
    const WordList& lines = lines_;
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) text += "\r\n";
        text += lines[i];
    }
    return text;
}

std::string TMemo::LinesText() const {
    std::string text;
    for (const std::string_view l : lines_) {
        text += l;
        text += "\r\n";
    }
    return text;
}

bool TMemo::ReadOnly() const {
    return read_only_;
}
void TMemo::setReadOnly(bool on) {
    read_only_ = on;
    memo(*this)->viewer()->setEditable(!on);
    if (display_ == Display::kEditor) memo(*this)->setReadOnly(on);
}

void TMemo::setWordWrap(bool on) {
    word_wrap_ = on;
    memo(*this)->setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    // The view does not wrap: a long list moves between it and the editor.
    if (lines_.size() >= kViewFrom) {
        reload_ = true;
        schedule_flush();
    }
}

void TMemo::setScrollBars(TScrollStyle style) {
    scroll_bars_ = style;
    set_scroll_bars(memo(*this)->viewer(), style);
    // The editor's own bars would show through the view.
    set_scroll_bars(memo(*this), display_ == Display::kView ? TScrollStyle::ssNone : style);
}

void TMemo::SelectAll() {
    if (flush_scheduled_) flush_pending();
    if (display_ == Display::kView) {
        memo(*this)->viewer()->selectAll();
    } else {
        memo(*this)->selectAll();
    }
}

void TMemo::setColor(TColor color) {
    QPalette pal = widget()->palette();
    pal.setColor(QPalette::Base, qcolor(color));
    widget()->setPalette(pal);
}

}  // namespace litomer::ui
