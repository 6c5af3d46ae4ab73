// The query criteria lists: switches, range spin edits, list buttons.
#include "app/TForm1.h"

namespace litomer {

void TForm1::CheckBox1Click() {}

void TForm1::CheckBox2Click() {}

void TForm1::CheckBox3Click() {}

void TForm1::CSpinEdit6Change() {}

void TForm1::CSpinEdit7Change() {}

void TForm1::CSpinEdit10Change() {}

void TForm1::CSpinEdit11Change() {}

void TForm1::CSpinEdit12Change() {}

void TForm1::CSpinEdit13Change() {}

void TForm1::Button14Click() {}

void TForm1::Button15Click() {}

void TForm1::Button20Click() {}

void TForm1::Button21Click() {}

void TForm1::Button22Click() {}

void TForm1::Button23Click() {}

}  // namespace litomer
