/*
 * Wraps a QCheckBox and reports a changed state through OnClick, by dispatch for the user and
 * directly for setChecked.
 */
#include "ui/TCheckBox.h"

#include <QCheckBox>

#include "ui/QtText.h"
#include "ui/TApplication.h"

namespace litomer::ui {

void TCheckBox::create(TControl& parent, std::string_view name) {
    auto* w = new QCheckBox(parent.widget());
    attach(w, &parent, name);
    QObject::connect(w, &QCheckBox::toggled, w, [this] {
        if (!setting_ && OnClick) Application->dispatch(OnClick);
    });
}

void TCheckBox::setCaption(std::string caption) {
    caption_ = std::move(caption);
    static_cast<QCheckBox*>(widget())->setText(to_qstring(caption_));
}

bool TCheckBox::Checked() const {
    return static_cast<QCheckBox*>(widget())->isChecked();
}

void TCheckBox::setChecked(bool checked) {
    if (checked == Checked()) return;
    // The widget emits toggled before its setChecked returns; the flag keeps that signal from
    // running OnClick a second time, ahead of the direct call below.
    setting_ = true;
    static_cast<QCheckBox*>(widget())->setChecked(checked);
    setting_ = false;
    if (OnClick) OnClick();
}

}  // namespace litomer::ui
