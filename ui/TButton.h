// A push button.
#pragma once

#include <functional>
#include <string>

#include "ui/TControl.h"

namespace litomer::ui {

class TButton : public TControl {
  public:
    void create(TControl& parent, std::string_view name);
    bool TabStop() const override { return true; }

    // "&" marks the accelerator character, as on the platform.
    const std::string& Caption() const { return caption_; }
    void setCaption(std::string caption);

    // Runs OnClick as a click would, whether or not the button is enabled;
    // an exception goes to the caller.
    void Click();

    std::function<void()> OnClick;

  private:
    std::string caption_;
};

}  // namespace litomer::ui
