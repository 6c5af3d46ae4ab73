/*
 * Wraps a QComboBox and keeps the item texts in items_ as well, where setItemIndex finds the valid
 * range. The setting_ flag holds back the widget's signal while code changes the list or the
 * selection.
 */
#include "ui/TComboBox.h"

#include <QComboBox>

#include "base/Check.h"
#include "ui/QtText.h"
#include "ui/TApplication.h"

namespace litomer::ui {

void TComboBox::create(TControl& parent, std::string_view name) {
    auto* w = new QComboBox(parent.widget());
    w->setEditable(false);
    attach(w, &parent, name);
    QObject::connect(w, &QComboBox::currentIndexChanged, w, [this] {
        if (!setting_ && OnChange) Application->dispatch(OnChange);
    });
}

void TComboBox::setItems(std::vector<std::string> items) {
    items_ = std::move(items);
    auto* w = static_cast<QComboBox*>(widget());
    setting_ = true;
    // clear moves the index to -1 and the first addItem to 0; an empty list stays at -1.
    w->clear();
    for (const std::string& item : items_) w->addItem(to_qstring(item));
    setting_ = false;
}

int TComboBox::ItemIndex() const {
    return static_cast<QComboBox*>(widget())->currentIndex();
}

void TComboBox::setItemIndex(int index) {
    // Without the cast, -1 would be compared as a huge unsigned number and refused.
    LITOMER_CHECK(index >= -1 && index < static_cast<int>(items_.size()),
                  "TComboBox::setItemIndex: no such item");
    if (index == ItemIndex()) return;
    setting_ = true;
    static_cast<QComboBox*>(widget())->setCurrentIndex(index);
    setting_ = false;
    if (OnChange) OnChange();
}

}  // namespace litomer::ui
