// Pages with tabs, one shown at a time.
#pragma once

#include "ui/TControl.h"

namespace litomer::ui {

class TTabSheet;

class TPageControl : public TControl {
  public:
    void create(TControl& parent, std::string_view name);
    bool TabStop() const override { return true; }

    TTabSheet* ActivePage() const;
    void setActivePage(TTabSheet& page);
};

}  // namespace litomer::ui
