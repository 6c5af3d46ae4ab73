// Help texts and input conveniences: help buttons, Enter shortcuts, select-all on
// double-click, the clipboard copy box.
#include "app/TForm1.h"

namespace litomer {

void TForm1::BitBtn1Click() {}

void TForm1::BitBtn2Click() {}

void TForm1::BitBtn3Click() {}

void TForm1::BitBtn4Click() {}

void TForm1::BitBtn5Click() {}

void TForm1::BitBtn6Click() {}

void TForm1::BitBtn7Click() {}

void TForm1::BitBtn8Click() {}

void TForm1::BitBtn9Click() {}

void TForm1::Edit1KeyPress([[maybe_unused]] char& Key) {}

void TForm1::Edit2KeyPress([[maybe_unused]] char& Key) {}

void TForm1::Edit5KeyPress([[maybe_unused]] char& Key) {}

void TForm1::Edit6KeyPress([[maybe_unused]] char& Key) {}

void TForm1::Edit1DblClick() {}

void TForm1::Edit2DblClick() {}

void TForm1::Edit3DblClick() {}

void TForm1::Edit4DblClick() {}

void TForm1::Edit5DblClick() {}

void TForm1::Edit6DblClick() {}

void TForm1::Memo2DblClick() {}

void TForm1::Memo5DblClick() {}

void TForm1::CheckBox4Click() {}

}  // namespace litomer
