// A small push button with a picture-free caption (the help buttons).
#pragma once

#include "ui/TButton.h"

namespace litomer::ui {

class TBitBtn : public TButton {
  public:
    void create(TControl& parent, std::string_view name);
};

}  // namespace litomer::ui
