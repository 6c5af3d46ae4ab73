// A one-line text field.
#pragma once

#include <functional>
#include <string>

#include "ui/TControl.h"

namespace litomer::ui {

class TEdit : public TControl {
  public:
    void create(TControl& parent, std::string_view name);
    bool TabStop() const override { return true; }

    std::string Text() const;
    void setText(const std::string& text);

    int MaxLength() const;
    // 0: no limit.
    void setMaxLength(int n);
    bool ReadOnly() const;
    void setReadOnly(bool on);

    void SelectAll();
    void setColor(TColor color) override;

    // After the field's own double-click handling.
    std::function<void()> OnDblClick;
    // Before the field takes a typed character (Enter is character 13);
    // setting the character to 0 refuses it, another value types that one.
    std::function<void(char&)> OnKeyPress;
};

}  // namespace litomer::ui
