/*
 * Wraps a QLabel that grows past its designed size when the caption needs more room. Caption,
 * bounds and font changes all end in fit.
 */
#include "ui/TLabel.h"

#include <QLabel>
#include <algorithm>

#include "ui/QtText.h"

namespace litomer::ui {

void TLabel::create(TControl& parent, std::string_view name) {
    auto* w = new QLabel(parent.widget());
    w->setTextFormat(Qt::PlainText);
    w->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    attach(w, &parent, name);
}

void TLabel::setCaption(std::string caption) {
    caption_ = std::move(caption);
    static_cast<QLabel*>(widget())->setText(to_qstring(caption_));
    fit();
}

void TLabel::setBounds(int left, int top, int width, int height) {
    design_width_ = width;
    design_height_ = height;
    TControl::setBounds(left, top, width, height);
    fit();
}

void TLabel::setFont(const TFont& font) {
    TControl::setFont(font);
    fit();
}

void TLabel::fit() {
    QWidget* w = widget();
    const QSize hint = w->sizeHint();
    // Starting from the designed size lets a label shrink back: designed 40 wide, it becomes 52
    // for a hint of 52, then 40 again for 30.
    w->resize(std::max(design_width_, hint.width()), std::max(design_height_, hint.height()));
}

}  // namespace litomer::ui
