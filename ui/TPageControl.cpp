#include "ui/TPageControl.h"

#include <QProxyStyle>
#include <QTabBar>
#include <QTabWidget>

#include "ui/TTabSheet.h"

namespace litomer::ui {

namespace {
// Tabs with a narrow margin beside their captions, so that the query area's
// five tabs show their whole captions side by side, also when each reads "+...!".
class CompactTabStyle : public QProxyStyle {
  public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        if (metric == PM_TabBarTabHSpace) return 6;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};
}  // namespace

void TPageControl::create(TControl& parent, std::string_view name) {
    auto* w = new QTabWidget(parent.widget());
    w->setUsesScrollButtons(false);
    // A caption is never cut short; the style goes with the tab bar.
    w->tabBar()->setElideMode(Qt::ElideNone);
    auto* style = new CompactTabStyle;
    style->setParent(w->tabBar());
    w->tabBar()->setStyle(style);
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
