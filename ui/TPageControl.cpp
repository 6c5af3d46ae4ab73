#include "ui/TPageControl.h"

#include <QTabWidget>

#include "ui/TTabSheet.h"

namespace litomer::ui {

void TPageControl::create(TControl& parent, std::string_view name) {
    auto* w = new QTabWidget(parent.widget());
    w->setUsesScrollButtons(false);
    attach(w, &parent, name);
}

TTabSheet* TPageControl::ActivePage() const {
    QWidget* current = static_cast<QTabWidget*>(widget())->currentWidget();
    for (TControl* c : Children()) {
        if (c->widget() == current) return static_cast<TTabSheet*>(c);
    }
    return nullptr;
}

void TPageControl::setActivePage(TTabSheet& page) {
    static_cast<QTabWidget*>(widget())->setCurrentWidget(page.widget());
}

}  // namespace litomer::ui
