#include "ui/TForm.h"

#include <QCloseEvent>
#include <QFont>
#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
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
    void closeEvent(QCloseEvent* e) override {
        Application->dispatch([this] {
            if (owner_->OnClose) owner_->OnClose();
        });
        e->accept();
    }

  private:
    TForm* owner_;
};

QIcon draw_icon(const TIcon& icon) {
    QPixmap pix(icon.size, icon.size);
    pix.fill(qcolor(icon.background));
    QPainter p(&pix);
    p.setPen(qcolor(icon.color));
    QFont f = p.font();
    f.setPixelSize(icon.size * 3 / 4);
    f.setBold(true);
    p.setFont(f);
    p.drawText(pix.rect(), Qt::AlignCenter, to_qstring(icon.letter));
    p.end();
    return QIcon(pix);
}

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

void TForm::setIcon(const TIcon& icon) {
    widget()->setWindowIcon(draw_icon(icon));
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
    std::vector<QWidget*> chain;
    collect_tab_chain(*this, chain);
    for (size_t i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
}

}  // namespace litomer::ui
