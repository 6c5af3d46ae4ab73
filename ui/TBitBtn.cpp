#include "ui/TBitBtn.h"

#include <QWidget>

namespace litomer::ui {

void TBitBtn::create(TControl& parent, std::string_view name) {
    TButton::create(parent, name);
    // The caption must fit a button of 17 pixels in height.
    widget()->setStyleSheet(QStringLiteral("padding: 0px;"));
}

}  // namespace litomer::ui
