// The query criteria lists: switches, range spin edits, list buttons.
#include "app/TForm1.h"
#include "text/Text.h"

namespace litomer {

using namespace litomer::literals;

namespace {

// A new lower bound: the upper one may not go below it.
void lower_bound_changed(TCSpinEdit& from, TCSpinEdit& to) {
    to.setMinValue(from.Value());
    if (to.Value() < from.Value()) to.setValue(from.Value());
}

// A new upper bound: it is put back to the lower one when below it.
void upper_bound_changed(TCSpinEdit& from, TCSpinEdit& to) {
    if (to.Value() < from.Value()) to.setValue(from.Value());
}

}  // namespace

void TForm1::show_criteria() {
    Memo1.setLines(state.criteria.lengths());
    Memo3.setLines(state.criteria.positions());
    Memo4.setLines(state.criteria.counts());
}

void TForm1::CheckBox1Click() {
    TabSheet1.setCaption(CheckBox1.Checked() ? "+Длина!"_w : "Длина"_w);
}

void TForm1::CheckBox2Click() {
    TabSheet2.setCaption(CheckBox2.Checked() ? "+Позиция!"_w : "Позиция"_w);
}

void TForm1::CheckBox3Click() {
    TabSheet3.setCaption(CheckBox3.Checked() ? "+Количество!"_w : "Количество"_w);
}

void TForm1::CSpinEdit6Change() {
    lower_bound_changed(CSpinEdit6, CSpinEdit7);
}

void TForm1::CSpinEdit7Change() {
    upper_bound_changed(CSpinEdit6, CSpinEdit7);
}

void TForm1::CSpinEdit10Change() {
    lower_bound_changed(CSpinEdit10, CSpinEdit11);
    // Position 0 is the end of the word: its range is 0 to 0.
    if (CSpinEdit10.Value() == 0) CSpinEdit11.setValue(0);
}

void TForm1::CSpinEdit11Change() {
    upper_bound_changed(CSpinEdit10, CSpinEdit11);
    if (CSpinEdit10.Value() == 0 && CSpinEdit11.Value() > 0) CSpinEdit10.setValue(1);
}

void TForm1::CSpinEdit12Change() {
    lower_bound_changed(CSpinEdit12, CSpinEdit13);
}

void TForm1::CSpinEdit13Change() {
    upper_bound_changed(CSpinEdit12, CSpinEdit13);
}

void TForm1::Button14Click() {
    state.criteria.add_lengths(CSpinEdit6.Value(), CSpinEdit7.Value());
    show_criteria();
}

void TForm1::Button15Click() {
    state.criteria.remove_lengths(CSpinEdit6.Value(), CSpinEdit7.Value());
    show_criteria();
}

void TForm1::Button20Click() {
    state.criteria.add_position(Edit3.Text(), CSpinEdit10.Value(), CSpinEdit11.Value());
    show_criteria();
}

void TForm1::Button21Click() {
    state.criteria.remove_position(Edit3.Text(), CSpinEdit10.Value(), CSpinEdit11.Value());
    show_criteria();
}

void TForm1::Button22Click() {
    state.criteria.add_count(Edit4.Text(), CSpinEdit12.Value(), CSpinEdit13.Value());
    show_criteria();
}

void TForm1::Button23Click() {
    state.criteria.remove_count(Edit4.Text(), CSpinEdit12.Value(), CSpinEdit13.Value());
    show_criteria();
}

}  // namespace litomer
