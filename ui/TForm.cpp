#include "ui/TForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <vector>

#include "ui/QtText.h"
#include "ui/TApplication.h"

namespace litomer::ui {

namespace {
class FormWidget : public QWidget {
  public:
    explicit FormWidget(TForm* owner) : owner_(owner) {}

  protected:
    // Tab and Shift+Tab from any control of the window end here: the
    // window's own chain decides, not Qt's, which goes round inside
    // compound widgets such as the page control. A window without a chain
    // keeps Qt's order.
    bool focusNextPrevChild(bool next) override {
        return owner_->focus_next(next) || QWidget::focusNextPrevChild(next);
    }

    void closeEvent(QCloseEvent* e) override {
        Application->dispatch([this] {
            if (owner_->OnClose) owner_->OnClose();
        });
        e->accept();
    }

  private:
    TForm* owner_;
};

void collect_tab_chain(const TControl& parent, std::vector<QWidget*>& chain) {
    std::vector<TControl*> kids;
    for (TControl* c : parent.Children()) {
        if (c->TabOrder() >= 0 || !c->Children().empty()) kids.push_back(c);
    }
    std::stable_sort(kids.begin(), kids.end(), [](const TControl* a, const TControl* b) {
        return a->TabOrder() < b->TabOrder();
    });
    for (TControl* c : kids) {
        if (c->TabStop()) chain.push_back(c->widget());
        collect_tab_chain(*c, chain);
    }
}
}  // namespace

TForm::TForm() {
    auto* w = new FormWidget(this);
    attach(w, nullptr, "");
}

TForm::~TForm() {
    destroy_window();
}

void TForm::destroy_window() {
    tab_chain_.clear();
    if (QWidget* w = widget()) {
        w->hide();
        delete w;
        detach_widget();
    }
}

void TForm::setCaption(std::string caption) {
    caption_ = std::move(caption);
    widget()->setWindowTitle(to_qstring(caption_));
}

void TForm::setClientSize(int width, int height) {
    widget()->resize(width, height);
}

void TForm::Show() {
    QWidget* w = widget();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        w->move(area.center() - QPoint(w->width() / 2, w->height() / 2));
    }
    w->show();
}

void TForm::Close() {
    widget()->close();
}

void TForm::apply_tab_order() {
    tab_chain_.clear();
    collect_tab_chain(*this, tab_chain_);
    for (size_t i = 1; i < tab_chain_.size(); ++i) {
        QWidget::setTabOrder(tab_chain_[i - 1], tab_chain_[i]);
    }
}

bool TForm::focus_next(bool next) {
    const auto n = static_cast<std::ptrdiff_t>(tab_chain_.size());
    if (n == 0) return false;
    // The control that has the focus: the widget itself, or else the
    // innermost control holding it (the edit inside a spin edit, the tab bar
    // of the page control).
    QWidget* focus = QApplication::focusWidget();
    std::ptrdiff_t at = -1;
    for (std::ptrdiff_t i = 0; i < n && focus; ++i) {
        if (tab_chain_[i] == focus) {
            at = i;
            break;
        }
        if (tab_chain_[i]->isAncestorOf(focus)) at = i;
    }
    const std::ptrdiff_t step = next ? 1 : -1;
    std::ptrdiff_t i = at >= 0 ? at : (next ? -1 : n);
    for (std::ptrdiff_t tried = 0; tried < n; ++tried) {
        i = ((i + step) % n + n) % n;
        QWidget* w = tab_chain_[i];
        if (w->isVisibleTo(widget()) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return false;
}

}  // namespace litomer::ui
