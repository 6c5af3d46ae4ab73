// A number field with up/down arrows.
//
// Value reads the number in the text, or MinValue when the text is no number.
// Setting Value stores it clamped to MinValue..MaxValue (not clamped when the
// two are equal). Setting MinValue or MaxValue leaves the text alone. The
// arrows step from Value within the range. Every change of the text (typing,
// arrows, setValue, setText) runs OnChange; a change made by code runs it
// directly (an exception goes to that code).
#pragma once

#include <functional>
#include <string>

#include "ui/TControl.h"

namespace litomer::ui {

class TCSpinEdit : public TControl {
  public:
    void create(TControl& parent, std::string_view name);
    bool TabStop() const override { return true; }

    int Value() const;
    void setValue(int value);
    int MinValue() const { return min_; }
    void setMinValue(int v) { min_ = v; }
    int MaxValue() const { return max_; }
    void setMaxValue(int v) { max_ = v; }

    std::string Text() const;
    void setText(const std::string& text);

    // What one arrow press (steps > 0 up, < 0 down) does.
    void step(int steps);

    void setColor(TColor color) override;

    std::function<void()> OnChange;

    // For the widget: the text changed by the user.
    void user_changed();

  private:
    int clamp(int v) const;
    int min_ = 0;
    int max_ = 100;
    bool setting_ = false;
};

}  // namespace litomer::ui
