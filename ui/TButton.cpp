/*
 * Wraps a QPushButton whose user clicks reach OnClick through the application's dispatch, while
 * Click calls it directly.
 */
#include "ui/TButton.h"

#include <QPushButton>

#include "ui/QtText.h"
#include "ui/TApplication.h"

namespace litomer::ui {

void TButton::create(TControl& parent, std::string_view name) {
    auto* w = new QPushButton(parent.widget());
    w->setAutoDefault(false);
    attach(w, &parent, name);
    // OnClick is read at each click, so it may be assigned after create.
    QObject::connect(w, &QPushButton::clicked, w, [this] {
        if (OnClick) Application->dispatch(OnClick);
    });
}

void TButton::setCaption(std::string caption) {
    caption_ = std::move(caption);
    static_cast<QPushButton*>(widget())->setText(to_qstring(caption_));
}

void TButton::Click() {
    if (OnClick) OnClick();
}

}  // namespace litomer::ui
