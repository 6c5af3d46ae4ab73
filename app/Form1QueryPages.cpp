// The three pages of the query area: length, position and count criteria.
#include "app/Form1Build.h"
#include "app/TForm1.h"
#include "text/Text.h"

namespace litomer {

using namespace litomer::literals;
using namespace litomer::form1;

namespace {
// The panel that fills a page and carries its controls.
void page_panel(TPanel& panel, TTabSheet& page, std::string_view name) {
    put(panel, page, name, {0, 0, 257, 293});
    panel.setAlignClient();
}
}  // namespace

void TForm1::build_length_page() {
    page_panel(Panel1, TabSheet1, "Panel1");

    put(CheckBox1, Panel1, "CheckBox1", {4, 5, 247, 17}, 0);
    criterion_switch(CheckBox1);
    CheckBox1.setCaption("ИСКАТЬ ПО ДЛИНЕ СЛОВ"_w);
    CheckBox1.setHint("Включить/выключить опцию поиска по длине слова"_w);
    CheckBox1.setFont(font(12));
    CheckBox1.OnClick = [this] { CheckBox1Click(); };

    put(GroupBox9, Panel1, "GroupBox9", {8, 24, 225, 65}, 1);
    GroupBox9.setCaption("В диапазоне"_w);

    put(Label5, GroupBox9, "Label5", {8, 16, 14, 13});
    Label5.setCaption("от:"_w);
    put(CSpinEdit6, GroupBox9, "CSpinEdit6", {24, 16, 41, 26}, 0);
    range_spin(CSpinEdit6, 1);
    CSpinEdit6.setHint("искать длинной от ..."_w);
    CSpinEdit6.setShowHint(false);
    CSpinEdit6.OnChange = [this] { CSpinEdit6Change(); };
    put(Label6, GroupBox9, "Label6", {72, 16, 15, 13});
    Label6.setCaption("до:"_w);
    put(CSpinEdit7, GroupBox9, "CSpinEdit7", {88, 16, 41, 26}, 1);
    range_spin(CSpinEdit7, 1);
    CSpinEdit7.setHint("искать длинной до ..."_w);
    CSpinEdit7.setShowHint(false);
    CSpinEdit7.OnChange = [this] { CSpinEdit7Change(); };

    put(Button14, GroupBox9, "Button14", {152, 8, 57, 25}, 2);
    plus_button(Button14);
    Button14.OnClick = [this] { Button14Click(); };
    put(Button15, GroupBox9, "Button15", {152, 32, 57, 25}, 3);
    minus_button(Button15);
    Button15.OnClick = [this] { Button15Click(); };
    put(BitBtn3, GroupBox9, "BitBtn3", {1, 47, 20, 17}, 4);
    help_button(BitBtn3);
    BitBtn3.OnClick = [this] { BitBtn3Click(); };

    put(Memo1, Panel1, "Memo1", {8, 104, 239, 185}, 2);
    criteria_list(Memo1);
}

void TForm1::build_position_page() {
    page_panel(Panel2, TabSheet2, "Panel2");

    put(CheckBox2, Panel2, "CheckBox2", {4, 5, 247, 17}, 0);
    criterion_switch(CheckBox2);
    CheckBox2.setCaption("ИСКАТЬ ПО ПОЗИЦИИ СОЧЕТАНИЙ/БУКВ"_w);
    CheckBox2.setHint("Включить/выключить опцию поиска по позиции букв или сочетаний букв"_w);
    CheckBox2.OnClick = [this] { CheckBox2Click(); };

    put(Label7, Panel2, "Label7", {8, 24, 178, 13});
    Label7.setCaption("Введите букву или сочетание букв:"_w);

    put(Edit3, Panel2, "Edit3", {8, 40, 233, 21}, 1);
    Edit3.setText("прим"_w);
    Edit3.setHint("поле ввода фразы или буквы"_w);
    Edit3.OnDblClick = [this] { Edit3DblClick(); };

    put(GroupBox13, Panel2, "GroupBox13", {8, 64, 225, 73}, 2);
    GroupBox13.setCaption("В диапазоне"_w);

    put(Label8, GroupBox13, "Label8", {8, 16, 14, 13});
    Label8.setCaption("от:"_w);
    put(CSpinEdit10, GroupBox13, "CSpinEdit10", {24, 16, 41, 22}, 0);
    range_spin(CSpinEdit10, 0);
    CSpinEdit10.setHint("от позиции ..."_w);
    CSpinEdit10.OnChange = [this] { CSpinEdit10Change(); };
    put(Label14, GroupBox13, "Label14", {72, 16, 15, 13});
    Label14.setCaption("до:"_w);
    put(CSpinEdit11, GroupBox13, "CSpinEdit11", {88, 16, 41, 22}, 1);
    range_spin(CSpinEdit11, 0);
    CSpinEdit11.setHint("до позиции ..."_w);
    CSpinEdit11.OnChange = [this] { CSpinEdit11Change(); };

    put(Button20, GroupBox13, "Button20", {152, 16, 57, 25}, 2);
    plus_button(Button20);
    Button20.OnClick = [this] { Button20Click(); };
    put(Button21, GroupBox13, "Button21", {152, 40, 57, 25}, 3);
    minus_button(Button21);
    Button21.OnClick = [this] { Button21Click(); };
    put(BitBtn2, GroupBox13, "BitBtn2", {1, 55, 20, 17}, 4);
    help_button(BitBtn2);
    BitBtn2.OnClick = [this] { BitBtn2Click(); };

    put(Memo3, Panel2, "Memo3", {8, 144, 239, 145}, 3);
    criteria_list(Memo3);
}

void TForm1::build_count_page() {
    page_panel(Panel3, TabSheet3, "Panel3");

    put(CheckBox3, Panel3, "CheckBox3", {4, 5, 247, 17}, 0);
    criterion_switch(CheckBox3);
    CheckBox3.setCaption("ИСКАТЬ ПО КОЛ-ВУ СОЧЕТАНИЙ/БУКВ"_w);
    CheckBox3.setHint(
        "Включить/выключить опцию поиска по количеству определенных букв или сочетаний букв"_w);
    CheckBox3.OnClick = [this] { CheckBox3Click(); };

    put(Label12, Panel3, "Label12", {8, 24, 178, 13});
    Label12.setCaption("Введите букву или сочетание букв:"_w);

    put(Edit4, Panel3, "Edit4", {8, 40, 233, 21}, 1);
    Edit4.setText("прим"_w);
    Edit4.setHint("поле ввода фразы или буквы"_w);
    Edit4.OnDblClick = [this] { Edit4DblClick(); };

    put(GroupBox15, Panel3, "GroupBox15", {8, 64, 225, 73}, 2);
    GroupBox15.setCaption("В диапазоне"_w);

    put(Label13, GroupBox15, "Label13", {8, 16, 14, 13});
    Label13.setCaption("от:"_w);
    put(CSpinEdit12, GroupBox15, "CSpinEdit12", {24, 16, 41, 22}, 0);
    range_spin(CSpinEdit12, 0);
    CSpinEdit12.setHint("в количестве от ..."_w);
    CSpinEdit12.OnChange = [this] { CSpinEdit12Change(); };
    put(Label15, GroupBox15, "Label15", {72, 16, 15, 13});
    Label15.setCaption("до:"_w);
    put(CSpinEdit13, GroupBox15, "CSpinEdit13", {88, 16, 41, 22}, 1);
    range_spin(CSpinEdit13, 0);
    CSpinEdit13.setHint("в количестве до ..."_w);
    CSpinEdit13.OnChange = [this] { CSpinEdit13Change(); };

    put(Button22, GroupBox15, "Button22", {152, 16, 57, 25}, 2);
    plus_button(Button22);
    Button22.OnClick = [this] { Button22Click(); };
    put(Button23, GroupBox15, "Button23", {152, 40, 57, 25}, 3);
    minus_button(Button23);
    Button23.OnClick = [this] { Button23Click(); };
    put(BitBtn1, GroupBox15, "BitBtn1", {1, 55, 20, 17}, 4);
    help_button(BitBtn1);
    BitBtn1.OnClick = [this] { BitBtn1Click(); };

    put(Memo4, Panel3, "Memo4", {8, 144, 239, 145}, 3);
    criteria_list(Memo4);
}

}  // namespace litomer
