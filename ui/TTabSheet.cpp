/*
 * Puts a page into a page control's QTabWidget; create must run before setCaption, which uses the
 * stored page control.
 */
#include "ui/TTabSheet.h"

#include <QTabWidget>

#include "ui/QtText.h"
#include "ui/TPageControl.h"

namespace litomer::ui {

void TTabSheet::create(TPageControl& pages, std::string_view name) {
    pages_ = &pages;
    auto* tabs = static_cast<QTabWidget*>(pages.widget());
    auto* page = new QWidget(tabs);
    attach(page, &pages, name);
    tabs->addTab(page, QString());
}

void TTabSheet::setCaption(std::string caption) {
    caption_ = std::move(caption);
    auto* tabs = static_cast<QTabWidget*>(pages_->widget());
    // Finds the tab by its widget, so no index is kept.
    tabs->setTabText(tabs->indexOf(widget()), to_qstring(caption_));
}

}  // namespace litomer::ui
