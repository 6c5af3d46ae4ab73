// A caption on the window; sizes itself to its text (never smaller than its
// designed size).
#pragma once

#include <string>

#include "ui/TControl.h"

namespace litomer::ui {

class TLabel : public TControl {
  public:
    void create(TControl& parent, std::string_view name);

    const std::string& Caption() const { return caption_; }
    void setCaption(std::string caption);

    void setBounds(int left, int top, int width, int height) override;
    void setFont(const TFont& font) override;

  private:
    void fit();
    std::string caption_;
    int design_width_ = 0;
    int design_height_ = 0;
};

}  // namespace litomer::ui
