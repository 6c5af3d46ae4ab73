// Helpers the area builders of TForm1 share: placing a control and the
// looks of the controls that recur in several areas.
#pragma once

#include <string_view>

#include "ui/TBitBtn.h"
#include "ui/TButton.h"
#include "ui/TCSpinEdit.h"
#include "ui/TCheckBox.h"
#include "ui/TColor.h"
#include "ui/TEdit.h"
#include "ui/TLabel.h"
#include "ui/TMemo.h"
#include "ui/TPanel.h"

namespace litomer::form1 {

struct Place {
    int left, top, width, height;
};

// Creates c in parent under name at place with keyboard order tab (-1: none).
template <class Control>
Control& put(Control& c, ui::TControl& parent, std::string_view name, Place p, int tab = -1) {
    c.create(parent, name);
    c.setBounds(p.left, p.top, p.width, p.height);
    c.setTabOrder(tab);
    return c;
}

// "MS Sans Serif" at px pixels.
ui::TFont font(int px, bool bold = false, ui::TColor color = ui::clBlack);

// The caption of the import button (also its idle caption during runs).
std::string import_caption();

void help_button(ui::TBitBtn& b);
void auto_clear_box(ui::TCheckBox& c);
void found_label(ui::TLabel& l);
void not_found_label(ui::TLabel& l);
void searching_label(ui::TLabel& l);
void found_panel(ui::TPanel& p);
void not_found_panel(ui::TPanel& p);
void searching_panel(ui::TPanel& p);
void search_field(ui::TEdit& e);
void plus_button(ui::TButton& b);
void minus_button(ui::TButton& b);
void criteria_list(ui::TMemo& m);
void criterion_switch(ui::TCheckBox& c);
void range_spin(ui::TCSpinEdit& s, int min_value);

}  // namespace litomer::form1
