// One page of a TPageControl.
#pragma once

#include <string>

#include "ui/TControl.h"

namespace litomer::ui {

class TPageControl;

class TTabSheet : public TControl {
  public:
    // Adds the page at the end of the page control.
    void create(TPageControl& pages, std::string_view name);

    const std::string& Caption() const { return caption_; }
    void setCaption(std::string caption);

  private:
    TPageControl* pages_ = nullptr;
    std::string caption_;
};

}  // namespace litomer::ui
