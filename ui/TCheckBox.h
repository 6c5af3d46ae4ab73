// A check box. OnClick runs whenever Checked changes, by the user or by code;
// a change made by code runs it directly (an exception goes to that code).
#pragma once

#include <functional>
#include <string>

#include "ui/TControl.h"

namespace litomer::ui {

class TCheckBox : public TControl {
  public:
    void create(TControl& parent, std::string_view name);
    bool TabStop() const override { return true; }

    const std::string& Caption() const { return caption_; }
    void setCaption(std::string caption);

    bool Checked() const;
    void setChecked(bool checked);

    std::function<void()> OnClick;

  private:
    std::string caption_;
    bool setting_ = false;
};

}  // namespace litomer::ui
