/*
 * Shows a caption in a raised QLabel; create must run before setCaption, which writes to that
 * widget.
 */
#include "ui/TPanel.h"

#include <QLabel>

#include "ui/QtText.h"

namespace litomer::ui {

void TPanel::create(TControl& parent, std::string_view name) {
    auto* w = new QLabel(parent.widget());
    w->setFrameStyle(QFrame::Panel | QFrame::Raised);
    w->setLineWidth(1);
    w->setAlignment(Qt::AlignCenter);
    // Without this, Qt could take a caption for rich text.
    w->setTextFormat(Qt::PlainText);
    attach(w, &parent, name);
}

void TPanel::setCaption(std::string caption) {
    caption_ = std::move(caption);
    static_cast<QLabel*>(widget())->setText(to_qstring(caption_));
}
}  // namespace litomer::ui
