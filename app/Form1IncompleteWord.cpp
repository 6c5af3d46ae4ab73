// The incomplete-word search area.
#include "app/Form1Build.h"
#include "app/TForm1.h"
#include "text/Text.h"

namespace litomer {

using namespace litomer::literals;
using namespace litomer::form1;

// The keyboard goes through Edit6, Button5, CheckBox9 and the help button before it reaches the
// settings Edit7, Edit8 and CheckBox10.
void TForm1::build_incomplete_word() {
    put(GroupBox7, GroupBox2, "GroupBox7", {8, 67, 281, 94}, 5);
    GroupBox7.setCaption("Ввод неполного СЛОВА"_w);
    GroupBox7.setFont(font(12));

    put(Edit6, GroupBox7, "Edit6", {8, 16, 169, 24}, 0);
    search_field(Edit6);
    // With the "+" of Edit7 as the mark for an unknown letter, the sample describes a word of 11
    // letters: the 3rd, 5th, 7th, 9th and 11th are known, the other six are not.
    Edit6.setText("++о+р+м+и+т"_w);
    Edit6.setHint("Поле ввода слова с неизвесными буквами"_w);
    Edit6.OnDblClick = [this] { Edit6DblClick(); };
    Edit6.OnKeyPress = [this](char& key) { Edit6KeyPress(key); };

    put(Button5, GroupBox7, "Button5", {210, 14, 63, 25}, 1);
    Button5.setCaption("Найти"_w);
    Button5.setHint("Начать поиск!"_w);
    Button5.setFont(font(12, true));
    Button5.OnClick = [this] { Button5Click(); };

    put(CheckBox9, GroupBox7, "CheckBox9", {8, 37, 97, 15}, 2);
    auto_clear_box(CheckBox9);

    put(BitBtn8, GroupBox7, "BitBtn8", {181, 36, 20, 17}, 3);
    help_button(BitBtn8);
    BitBtn8.OnClick = [this] { BitBtn8Click(); };

    // Placed against the right end of Edit6, which reaches 8 + 169 = 177, so the two look like one
    // field.
    put(Edit7, GroupBox7, "Edit7", {176, 16, 28, 24}, 4);
    // Has to be the same mark the sample in Edit6 uses; change both together. The length limit
    // below keeps it to a single character.
    Edit7.setText("+");
    Edit7.setHint("Символ ХЗ)) ( по умолчанию \".\" точка)"_w);
    Edit7.setMaxLength(1);
    Edit7.setFont(font(12, true));
    Edit7.setColor(ui::clMoneyGreen);

    put(Edit8, GroupBox7, "Edit8", {8, 64, 265, 21}, 5);
    Edit8.setText("");

    // Sits right above Edit8, so its caption reads as the heading of that field. It starts checked
    // while the field starts empty.
    put(CheckBox10, GroupBox7, "CheckBox10", {8, 48, 145, 17}, 6);
    CheckBox10.setCaption("таких букв в слове нет!"_w);
    CheckBox10.setChecked(true);

    put(Label18, GroupBox7, "Label18", {136, 0, 38, 13});
    found_label(Label18);
    put(Label19, GroupBox7, "Label19", {136, 0, 27, 13});
    not_found_label(Label19);
    put(Label22, GroupBox7, "Label22", {136, 0, 56, 13});
    searching_label(Label22);
}

}  // namespace litomer
