// The result display.
#include "app/Form1Build.h"
#include "app/TForm1.h"
#include "text/Text.h"

namespace litomer {

using namespace litomer::literals;
using namespace litomer::form1;

// Builds the result area: GroupBox1, and inside it the list Memo5, the copy box CheckBox4 and the
// help button BitBtn9. Each event is a lambda that captures this and forwards to a handler of the
// form, so the form has to stay at its address while the controls can fire. Start later refills
// Memo5 and puts the word count into the caption of GroupBox1.
void TForm1::build_result() {
    put(GroupBox1, GroupBox2, "GroupBox1", {296, 344, 225, 165}, 3);
    GroupBox1.setCaption("Результат поиска"_w);
    GroupBox1.setFont(font(12, true, ui::clTeal));
    GroupBox1.setColor(ui::clMenuBar);

    put(Memo5, GroupBox1, "Memo5", {8, 16, 209, 132}, 0);
    Memo5.setLines({"Двойной клик выделит "_w, "все"_w});
    Memo5.setHint("Список с результатами поиска"_w);
    Memo5.setFont(font(12, true, ui::clBlue));
    Memo5.setColor({243, 243, 252});
    Memo5.setWordWrap(false);
    Memo5.setScrollBars(ui::TScrollStyle::ssVertical);
    Memo5.OnDblClick = [this] { Memo5DblClick(); };

    // The row under the list is tight: Memo5 ends at 16 + 132 = 148, this box spans 150 to 161,
    // and the group is 165 high.
    put(CheckBox4, GroupBox1, "CheckBox4", {8, 150, 185, 11}, 1);
    CheckBox4.setCaption("скопировать в буфер обмена"_w);
    CheckBox4.setHint("Копирует список в буфер обмана)"_w);
    // The box is 11 px high: at 10 px the caption keeps its descenders and
    // its underline inside it.
    ui::TFont f = font(10);
    f.Underline = true;
    CheckBox4.setFont(f);
    CheckBox4.OnClick = [this] { CheckBox4Click(); };

    put(BitBtn9, GroupBox1, "BitBtn9", {205, 148, 18, 15}, 2);
    help_button(BitBtn9);
    BitBtn9.OnClick = [this] { BitBtn9Click(); };
}

}  // namespace litomer
