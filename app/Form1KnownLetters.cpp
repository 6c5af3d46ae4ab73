// The known-letters search area.
#include "app/Form1Build.h"
#include "app/TForm1.h"
#include "text/Text.h"

namespace litomer {

using namespace litomer::literals;
using namespace litomer::form1;

// Called after build_frame, which creates the parent GroupBox2. The area repeats the pattern of
// the anagram area: field, search button, clearing box, help button and three indicators.
void TForm1::build_known_letters() {
    put(GroupBox5, GroupBox2, "GroupBox5", {297, 11, 223, 54}, 4);
    GroupBox5.setCaption("Знаю что есть БУКВЫ"_w);
    GroupBox5.setFont(font(12));

    put(Edit5, GroupBox5, "Edit5", {8, 16, 145, 24}, 0);
    search_field(Edit5);
    // The mixed case is part of the sample. The word "пример" has all these letters, the "р" twice
    // as typed here.
    Edit5.setText("РРеМ"_w);
    Edit5.setHint("Поле ввода букв, которые в слове должны быть"_w);
    Edit5.OnDblClick = [this] { Edit5DblClick(); };
    Edit5.OnKeyPress = [this](char& key) { Edit5KeyPress(key); };

    put(Button4, GroupBox5, "Button4", {154, 14, 63, 25}, 1);
    Button4.setCaption("Найти"_w);
    Button4.setHint("Начать поиск!"_w);
    Button4.setFont(font(12, true));
    Button4.OnClick = [this] { Button4Click(); };

    put(CheckBox8, GroupBox5, "CheckBox8", {8, 37, 97, 15}, 2);
    auto_clear_box(CheckBox8);

    put(BitBtn6, GroupBox5, "BitBtn6", {134, 35, 20, 17}, 3);
    help_button(BitBtn6);
    BitBtn6.OnClick = [this] { BitBtn6Click(); };

    // These overlap at the same left edge and start hidden; showing one without hiding the others
    // would print the captions over each other.
    put(Label16, GroupBox5, "Label16", {128, 0, 38, 13});
    found_label(Label16);
    put(Label17, GroupBox5, "Label17", {128, 0, 27, 13});
    not_found_label(Label17);
    put(Label21, GroupBox5, "Label21", {128, 0, 56, 13});
    searching_label(Label21);
}

}  // namespace litomer
