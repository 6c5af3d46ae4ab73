/*
 * Wraps a QGroupBox: create makes it inside the parent's widget and binds it, after which
 * setCaption can write the title.
 */
#include "ui/TGroupBox.h"

#include <QGroupBox>

#include "ui/QtText.h"

namespace litomer::ui {

void TGroupBox::create(TControl& parent, std::string_view name) {
    attach(new QGroupBox(parent.widget()), &parent, name);
}

void TGroupBox::setCaption(std::string caption) {
    caption_ = std::move(caption);
    static_cast<QGroupBox*>(widget())->setTitle(to_qstring(caption_));
}
}  // namespace litomer::ui
