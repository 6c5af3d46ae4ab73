// The area that adds words to the base.
#include "app/Form1Build.h"
#include "app/TForm1.h"
#include "text/Text.h"

namespace litomer {

using namespace litomer::literals;
using namespace litomer::form1;

// GroupBox2 must already be created, as it is the parent here; the constructor sees to that by
// calling build_frame first. The last argument of put is the keyboard order, which differs from
// the order of creation: Edit1, Button3, Memo2, Button1, then the two check boxes, and the help
// buttons last.
void TForm1::build_adding() {
    put(GroupBox3, GroupBox2, "GroupBox3", {297, 67, 224, 278}, 2);
    GroupBox3.setCaption("Добавление списка/слова"_w);

    put(Label3, GroupBox3, "Label3", {6, 16, 34, 13});
    Label3.setCaption("Слово:"_w);

    put(Label4, GroupBox3, "Label4", {52, 16, 134, 13});
    Label4.setCaption("добавил,есть уже, ашипка"_w);
    Label4.setHint("маргало)))"_w);
    Label4.setFont(font(12, false, ui::clOlive));
    // Hidden until Button3Click shows it; each outcome there writes its own caption over the one
    // set here.
    Label4.setVisible(false);

    put(BitBtn4, GroupBox3, "BitBtn4", {202, 6, 20, 17}, 6);
    help_button(BitBtn4);
    BitBtn4.OnClick = [this] { BitBtn4Click(); };

    put(Edit1, GroupBox3, "Edit1", {8, 32, 201, 24}, 0);
    Edit1.setText("пРиМер"_w);
    Edit1.setHint("Поле ввода"_w);
    Edit1.OnDblClick = [this] { Edit1DblClick(); };
    Edit1.OnKeyPress = [this](char& key) { Edit1KeyPress(key); };

    put(CheckBox6, GroupBox3, "CheckBox6", {8, 53, 97, 14}, 4);
    // Button3Click reads this box after the attempt, so a checked box empties Edit1 even when the
    // word was refused.
    auto_clear_box(CheckBox6);

    put(Button3, GroupBox3, "Button3", {8, 70, 201, 25}, 1);
    Button3.setCaption("Добавить в базу"_w);
    Button3.OnClick = [this] { Button3Click(); };

    put(Label11, GroupBox3, "Label11", {6, 96, 40, 13});
    Label11.setCaption("Список:"_w);

    put(Label10, GroupBox3, "Label10", {52, 96, 134, 13});
    Label10.setCaption("добавил,есть уже, ашипка"_w);
    Label10.setHint("маргало)))"_w);
    Label10.setFont(font(12, false, ui::clOlive));
    // Button1Click also keeps its running count of added words in this label's Tag, so the tag
    // must not be used for anything else.
    Label10.setVisible(false);

    put(BitBtn5, GroupBox3, "BitBtn5", {202, 96, 20, 17}, 7);
    help_button(BitBtn5);
    BitBtn5.OnClick = [this] { BitBtn5Click(); };

    put(Memo2, GroupBox3, "Memo2", {8, 112, 209, 89}, 2);
    // Button1Click goes through these lines from the last to the first. If three of the eight are
    // new to the base, Label10 reads 3 added and 5 already there.
    Memo2.setLines(
        {"Пример"_w, "сЛова"_w, "нуЖно"_w, "ввоДить"_w, "столбИком"_w, "типо"_w, "как"_w, "ТУТ"_w});
    Memo2.setHint("Поле ввода списка"_w);
    Memo2.setWordWrap(true);
    Memo2.setScrollBars(ui::TScrollStyle::ssNone);
    Memo2.OnDblClick = [this] { Memo2DblClick(); };

    put(CheckBox7, GroupBox3, "CheckBox7", {8, 203, 97, 11}, 5);
    auto_clear_box(CheckBox7);

    put(Button1, GroupBox3, "Button1", {8, 216, 209, 25}, 3);
    Button1.setCaption("Добавить в базу"_w);
    Button1.setHint("добавление списка слов "_w);
    Button1.OnClick = [this] { Button1Click(); };
}

}  // namespace litomer
