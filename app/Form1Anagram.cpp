// The anagram search area.
#include "app/Form1Build.h"
#include "app/TForm1.h"
#include "text/Text.h"

namespace litomer {

using namespace litomer::literals;
using namespace litomer::form1;

// Fills the group from the field down to the indicators; the parent GroupBox2 has to exist before
// the first put.
void TForm1::build_anagram() {
    put(GroupBox4, GroupBox2, "GroupBox4", {8, 11, 281, 54}, 0);
    GroupBox4.setCaption("АНАГРАММА слова"_w);
    GroupBox4.setFont(font(12));

    put(Edit2, GroupBox4, "Edit2", {8, 16, 193, 24}, 0);
    search_field(Edit2);
    // The sample is the word "пример" with its letters shuffled, so it shows what kind of input
    // the search takes.
    Edit2.setText("риепрм"_w);
    Edit2.setHint("Поле ввода анаграммы слова"_w);
    Edit2.OnDblClick = [this] { Edit2DblClick(); };
    Edit2.OnKeyPress = [this](char& key) { Edit2KeyPress(key); };

    put(Button2, GroupBox4, "Button2", {210, 14, 63, 25}, 1);
    Button2.setCaption("Найти"_w);
    Button2.setHint("Начать поиск!"_w);
    Button2.setFont(font(12, true));
    Button2.OnClick = [this] { Button2Click(); };

    put(CheckBox5, GroupBox4, "CheckBox5", {8, 37, 97, 15}, 2);
    auto_clear_box(CheckBox5);

    put(BitBtn7, GroupBox4, "BitBtn7", {180, 36, 20, 17}, 3);
    help_button(BitBtn7);
    BitBtn7.OnClick = [this] { BitBtn7Click(); };

    // The three indicators share one spot and all start hidden, so a handler that shows one has to
    // hide the other two, as Button2Click does when the field is empty.
    put(Label1, GroupBox4, "Label1", {117, -1, 38, 13});
    found_label(Label1);
    put(Label2, GroupBox4, "Label2", {117, -1, 27, 13});
    not_found_label(Label2);
    put(Label20, GroupBox4, "Label20", {117, 0, 56, 13});
    searching_label(Label20);
}

}  // namespace litomer
