// A raised panel with a centred caption; also a plain carrier of controls.
#pragma once

#include <string>

#include "ui/TControl.h"

namespace litomer::ui {

class TPanel : public TControl {
  public:
    void create(TControl& parent, std::string_view name);

    const std::string& Caption() const { return caption_; }
    void setCaption(std::string caption);

  private:
    std::string caption_;
};

}  // namespace litomer::ui
