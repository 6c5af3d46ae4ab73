#include "ui/TMemo.h"

#include <QMetaObject>
#include <QMouseEvent>
#include <QPalette>
#include <QPlainTextEdit>

#include "ui/QtText.h"
#include "ui/TApplication.h"

namespace litomer::ui {

namespace {
class MemoWidget : public QPlainTextEdit {
  public:
    MemoWidget(TMemo* owner, QWidget* parent) : QPlainTextEdit(parent), owner_(owner) {}

  protected:
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        QPlainTextEdit::mouseDoubleClickEvent(e);
        if (owner_->OnDblClick) Application->dispatch(owner_->OnDblClick);
    }

  private:
    TMemo* owner_;
};

QPlainTextEdit* memo(const TMemo& m) {
    return static_cast<QPlainTextEdit*>(m.widget());
}

// Splits at CR LF, CR or LF; a break at the very end starts no further line.
std::vector<std::string> split_lines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            lines.emplace_back(text.substr(start, i - start));
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            start = i + 1;
        }
    }
    if (start < text.size()) lines.emplace_back(text.substr(start));
    return lines;
}
}  // namespace

void TMemo::create(TControl& parent, std::string_view name) {
    auto* w = new MemoWidget(this, parent.widget());
    attach(w, &parent, name);
    QObject::connect(w, &QPlainTextEdit::textChanged, w, [this] {
        if (setting_) return;
        // The user edited what the widget shows: that text is the content now.
        user_edited_ = true;
        widget_stale_ = false;
    });
    setWordWrap(true);
    setScrollBars(TScrollStyle::ssNone);
}

const std::vector<std::string>& TMemo::Lines() const {
    if (user_edited_) {
        const_cast<TMemo*>(this)->flush_pending();
        const QString text = memo(*this)->toPlainText();
        lines_ = split_lines(from_qstring(text));
        user_edited_ = false;
        widget_empty_ = text.isEmpty();
    }
    return lines_;
}

void TMemo::setLines(std::vector<std::string> lines) {
    lines_ = std::move(lines);
    user_edited_ = false;
    pending_.clear();
    widget_stale_ = true;
    schedule_flush();
}

void TMemo::setText(const std::string& text) {
    setLines(split_lines(text));
}

void TMemo::show_lines() {
    size_t size = 0;
    for (const std::string& l : lines_) size += l.size() + 1;
    std::string joined;
    joined.reserve(size);
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (i) joined += '\n';
        joined += lines_[i];
    }
    setting_ = true;
    memo(*this)->setPlainText(to_qstring(joined));
    setting_ = false;
    widget_empty_ = lines_.empty();
}

void TMemo::AppendLine(std::string line) {
    Lines();  // take in what the user typed first
    if (!widget_stale_) {
        if (!pending_.empty()) pending_ += '\n';
        pending_ += line;
    }
    lines_.push_back(std::move(line));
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
    if (widget_stale_) {
        widget_stale_ = false;
        pending_.clear();
        show_lines();
        return;
    }
    if (pending_.empty()) return;
    setting_ = true;
    QPlainTextEdit* w = memo(*this);
    if (widget_empty_) {
        w->setPlainText(to_qstring(pending_));
    } else {
        w->appendPlainText(to_qstring(pending_));
    }
    setting_ = false;
    widget_empty_ = false;
    pending_.clear();
}

std::string TMemo::Text() const {
    const std::vector<std::string>& lines = Lines();
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) text += "\r\n";
        text += lines[i];
    }
    return text;
}

std::string TMemo::LinesText() const {
    std::string text;
    for (const std::string& l : Lines()) {
        text += l;
        text += "\r\n";
    }
    return text;
}

bool TMemo::ReadOnly() const {
    return memo(*this)->isReadOnly();
}
void TMemo::setReadOnly(bool on) {
    memo(*this)->setReadOnly(on);
}

void TMemo::setWordWrap(bool on) {
    word_wrap_ = on;
    memo(*this)->setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

void TMemo::setScrollBars(TScrollStyle style) {
    scroll_bars_ = style;
    const bool v = style == TScrollStyle::ssVertical || style == TScrollStyle::ssBoth;
    const bool h = style == TScrollStyle::ssHorizontal || style == TScrollStyle::ssBoth;
    memo(*this)->setVerticalScrollBarPolicy(v ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    memo(*this)->setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void TMemo::SelectAll() {
    memo(*this)->selectAll();
}

void TMemo::setColor(TColor color) {
    QPalette pal = widget()->palette();
    pal.setColor(QPalette::Base, qcolor(color));
    widget()->setPalette(pal);
}

}  // namespace litomer::ui
