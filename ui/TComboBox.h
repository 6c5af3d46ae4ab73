// A drop-down list to pick one of fixed items (no typing). OnChange runs
// whenever ItemIndex changes, by the user or by code; a change made by code
// runs it directly (an exception goes to that code).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/TControl.h"

namespace litomer::ui {

class TComboBox : public TControl {
  public:
    void create(TControl& parent, std::string_view name);
    bool TabStop() const override { return true; }

    // The items (Windows-1251); setting them selects the first one.
    const std::vector<std::string>& Items() const { return items_; }
    void setItems(std::vector<std::string> items);

    // The index of the selected item, -1 when there is none.
    int ItemIndex() const;
    // Selects item index (-1: none); an index out of range is a logic error.
    void setItemIndex(int index);

    std::function<void()> OnChange;

  private:
    std::vector<std::string> items_;
    bool setting_ = false;
};

}  // namespace litomer::ui
