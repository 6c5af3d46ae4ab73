/*
 * Paints a row of text panels on one widget, reading them from the wrapper at each paint. A
 * changed text sets a pending flag and asks for an update; painting clears the flag, so further
 * changes before the paint ask for nothing more. create must come before addPanel, since a
 * non-empty text reaches for the widget.
 */
#include "ui/TStatusBar.h"

#include <qdrawutil.h>
#include <QEvent>
#include <QPainter>
#include <QWidget>

#include "ui/QtText.h"

namespace litomer::ui {

namespace {
class StatusWidget : public QWidget {
  public:
    StatusWidget(TStatusBar* owner, QWidget* parent) : QWidget(parent), owner_(owner) {}

  protected:
    void paintEvent(QPaintEvent*) override {
        owner_->painted();
        QPainter p(this);
        int x = 0;
        for (int i = 0; i < owner_->PanelCount(); ++i) {
            const TStatusPanel& panel = owner_->Panels(i);
            // Two pixels stay free between frames: widths 100 and 50 cover x 0 to 97 and 100 to
            // 147.
            const QRect r(x, 1, panel.Width() - 2, height() - 1);
            qDrawShadePanel(&p, r, palette(), true, 1);
            p.setPen(palette().color(QPalette::WindowText));
            p.drawText(r.adjusted(3, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter,
                       to_qstring(panel.Text()));
            x += panel.Width();
        }
    }

  private:
    TStatusBar* owner_;
};

// Keeps a widget at the bottom of its parent with fixed side and bottom margins.
class BottomKeeper : public QObject {
  public:
    // The target is the QObject parent, so the filter is deleted with it.
    BottomKeeper(QWidget* target, int left, int right, int bottom)
        : QObject(target), target_(target), left_(left), right_(right), bottom_(bottom) {
        target->parentWidget()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Resize && watched == target_->parentWidget()) {
            const QWidget* p = target_->parentWidget();
            const int h = target_->height();
            // With a bottom margin of 4 and height 20, a parent 300 high puts the target at y 276.
            target_->setGeometry(left_, p->height() - bottom_ - h, p->width() - left_ - right_, h);
        }
        return false;
    }

  private:
    QWidget* target_;
    int left_, right_, bottom_;
};
}  // namespace

void TStatusPanel::setText(std::string_view text) {
    // An equal text neither repaints nor calls OnTextChanged.
    if (text_ == text) return;
    text_.assign(text);
    bar_->request_repaint();
    if (OnTextChanged) OnTextChanged(text_);
}

void TStatusBar::create(TControl& parent, std::string_view name) {
    attach(new StatusWidget(this, parent.widget()), &parent, name);
}

void TStatusBar::addPanel(int width, std::string_view text) {
    panels_.emplace_back(this, width);
    panels_.back().setText(text);
}

void TStatusBar::request_repaint() {
    if (repaint_pending_) return;
    repaint_pending_ = true;
    widget()->update();
}

// Margins are measured at the call, so the bar must already have its intended place.
void TStatusBar::setAlignBottom() {
    QWidget* w = widget();
    const QWidget* p = w->parentWidget();
    new BottomKeeper(w, w->x(), p->width() - w->x() - w->width(),
                     p->height() - w->y() - w->height());
}

}  // namespace litomer::ui
