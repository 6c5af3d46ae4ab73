// The three pages of the query area: length, position and count criteria.
#include "app/Form1Build.h"
#include "app/TForm1.h"
#include "text/Text.h"

#include <functional>
#include <string>
#include <string_view>

namespace litomer {

using namespace litomer::literals;
using namespace litomer::form1;

namespace {
// The panel that fills a page and carries its controls.
void page_panel(TPanel& panel, TTabSheet& page, std::string_view name) {
    // The size given here is only a starting one: the alignment that follows makes the panel fill
    // its sheet.
    put(panel, page, name, {0, 0, 257, 293});
    panel.setAlignClient();
}
}  // namespace

// Written out by itself because it differs from the two letter pages: there is no field for
// letters, the range starts at 1 instead of 0, and the list begins higher up.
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
    // A length of 0 is ruled out here by the minimum of 1, while the letter pages allow 0.
    range_spin(CSpinEdit6, 1);
    CSpinEdit6.setHint("искать длинной от ..."_w);
    // The hint text is set but its display is switched off, here and for CSpinEdit7; the letter
    // pages leave that setting alone.
    CSpinEdit6.setShowHint(false);
    // Attached after range_spin, so setting the limits and the first value does not run the
    // handler while the page is only half built. CSpinEdit7 follows the same order.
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

    // Ends at 104 + 185 = 289, the same lower edge as the lists of the letter pages, inside the
    // panel's 293.
    put(Memo1, Panel1, "Memo1", {8, 104, 239, 185}, 2);
    criteria_list(Memo1);
}

namespace {
// A control and the name it goes by.
template <class Control>
struct Named {
    // Only a reference: the control belongs to the form, and put creates it later under the name
    // beside it.
    Control& control;
    // A view that does not own its text. Both callers pass string literals, which outlive it; a
    // temporary string would not do.
    std::string_view name;
};

// The position page and the count page hold the same controls in the same
// places: a switch, a field for the letters, a range with its plus, minus and
// help buttons, and the list. These are what tells the two apart.
struct LetterPage {
    // The initializers of the two callers name these fields, and C++ requires them in the order of
    // declaration, so moving a field here means moving it in both callers.
    TTabSheet& page;
    Named<TPanel> panel;
    Named<TCheckBox> check;
    Named<TLabel> prompt;
    Named<TEdit> edit;
    Named<TGroupBox> range;
    Named<TLabel> from_label;
    Named<TCSpinEdit> from;
    Named<TLabel> to_label;
    Named<TCSpinEdit> to;
    Named<TButton> plus;
    Named<TButton> minus;
    Named<TBitBtn> help;
    Named<TMemo> list;
    // The texts and handlers are owned by the struct, unlike the controls, so build_letter_page
    // can move them into the controls.
    std::string check_caption;
    std::string check_hint;
    std::string from_hint;
    std::string to_hint;
    // The handlers capture the form's this pointer. They end up in controls of that same form, so
    // they must not be passed on to anything that outlives it.
    std::function<void()> on_check;
    std::function<void()> on_edit_double_click;
    std::function<void()> on_from_change;
    std::function<void()> on_to_change;
    std::function<void()> on_plus;
    std::function<void()> on_minus;
    std::function<void()> on_help;
};

// Takes its argument by value because it moves the strings and handlers out of it. Each may be
// used only once; a second use would find a moved-from value. Parents are created before their
// children: the panel first, then the range box, then what lies inside it.
void build_letter_page(LetterPage p) {
    page_panel(p.panel.control, p.page, p.panel.name);
    // The reference saves repeating the long name; the panel has already been created by
    // page_panel at this point.
    TPanel& panel = p.panel.control;

    TCheckBox& check = put(p.check.control, panel, p.check.name, {4, 5, 247, 17}, 0);
    criterion_switch(check);
    check.setCaption(std::move(p.check_caption));
    check.setHint(std::move(p.check_hint));
    check.OnClick = std::move(p.on_check);

    put(p.prompt.control, panel, p.prompt.name, {8, 24, 178, 13})
        .setCaption("Введите букву или сочетание букв:"_w);

    // The prompt asks for a letter or a combination of letters, and the four-letter sample shows
    // the second case. It is the same on both pages.
    TEdit& edit = put(p.edit.control, panel, p.edit.name, {8, 40, 233, 21}, 1);
    edit.setText("прим"_w);
    edit.setHint("поле ввода фразы или буквы"_w);
    edit.OnDblClick = std::move(p.on_edit_double_click);

    // From here on there are two parents: the spins, their labels and the buttons go into this
    // box, with positions and a keyboard order of their own starting again at 0.
    TGroupBox& range = put(p.range.control, panel, p.range.name, {8, 64, 225, 73}, 2);
    range.setCaption("В диапазоне"_w);

    put(p.from_label.control, range, p.from_label.name, {8, 16, 14, 13}).setCaption("от:"_w);
    TCSpinEdit& from = put(p.from.control, range, p.from.name, {24, 16, 41, 22}, 0);
    // Both ends of the range accept 0 to 999 and start at 1, so an untouched page describes the
    // range from 1 to 1.
    range_spin(from, 0);
    from.setHint(std::move(p.from_hint));
    // Comes after range_spin for the same reason as on the length page: the starting value must
    // not call the handler.
    from.OnChange = std::move(p.on_from_change);
    put(p.to_label.control, range, p.to_label.name, {72, 16, 15, 13}).setCaption("до:"_w);
    TCSpinEdit& to = put(p.to.control, range, p.to.name, {88, 16, 41, 22}, 1);
    range_spin(to, 0);
    to.setHint(std::move(p.to_hint));
    to.OnChange = std::move(p.on_to_change);

    TButton& plus = put(p.plus.control, range, p.plus.name, {152, 16, 57, 25}, 2);
    plus_button(plus);
    plus.OnClick = std::move(p.on_plus);
    TButton& minus = put(p.minus.control, range, p.minus.name, {152, 40, 57, 25}, 3);
    minus_button(minus);
    minus.OnClick = std::move(p.on_minus);
    TBitBtn& help = put(p.help.control, range, p.help.name, {1, 55, 20, 17}, 4);
    help_button(help);
    help.OnClick = std::move(p.on_help);

    // The inner put has to run first, as criteria_list works on a control that exists. The box
    // above ends at 64 + 73 = 137, which leaves a gap of 7 pixels before the list at 144.
    criteria_list(put(p.list.control, panel, p.list.name, {8, 144, 239, 145}, 3));
}
}  // namespace

// Supplies only what is special to this page; layout and shared looks come from build_letter_page.
// A change of layout made there shows on the count page as well.
void TForm1::build_position_page() {
    // Several fields have the same type, so the compiler will not notice a swap: from and to, plus
    // and minus, and their handlers must be paired by hand. Here CSpinEdit10 is the lower end and
    // CSpinEdit11 the upper.
    build_letter_page({
        .page = TabSheet2,
        .panel = {Panel2, "Panel2"},
        .check = {CheckBox2, "CheckBox2"},
        .prompt = {Label7, "Label7"},
        .edit = {Edit3, "Edit3"},
        .range = {GroupBox13, "GroupBox13"},
        .from_label = {Label8, "Label8"},
        .from = {CSpinEdit10, "CSpinEdit10"},
        .to_label = {Label14, "Label14"},
        .to = {CSpinEdit11, "CSpinEdit11"},
        .plus = {Button20, "Button20"},
        .minus = {Button21, "Button21"},
        .help = {BitBtn2, "BitBtn2"},
        .list = {Memo3, "Memo3"},
        .check_caption = "ИСКАТЬ ПО ПОЗИЦИИ СОЧЕТАНИЙ/БУКВ"_w,
        .check_hint = "Включить/выключить опцию поиска по позиции букв или сочетаний букв"_w,
        .from_hint = "от позиции ..."_w,
        .to_hint = "до позиции ..."_w,
        .on_check = [this] { CheckBox2Click(); },
        .on_edit_double_click = [this] { Edit3DblClick(); },
        .on_from_change = [this] { CSpinEdit10Change(); },
        .on_to_change = [this] { CSpinEdit11Change(); },
        .on_plus = [this] { Button20Click(); },
        .on_minus = [this] { Button21Click(); },
        .on_help = [this] { BitBtn2Click(); },
    });
}

// The twin of build_position_page, with its own controls and handlers, so the two pages keep
// separate fields, ranges and lists. This is the page build_query opens first.
void TForm1::build_count_page() {
    // The name in each pair repeats the name of the control beside it; keep the two the same when
    // copying an entry. The lower end is CSpinEdit12, the upper CSpinEdit13, each with its own
    // change handler.
    build_letter_page({
        .page = TabSheet3,
        .panel = {Panel3, "Panel3"},
        .check = {CheckBox3, "CheckBox3"},
        .prompt = {Label12, "Label12"},
        .edit = {Edit4, "Edit4"},
        .range = {GroupBox15, "GroupBox15"},
        .from_label = {Label13, "Label13"},
        .from = {CSpinEdit12, "CSpinEdit12"},
        .to_label = {Label15, "Label15"},
        .to = {CSpinEdit13, "CSpinEdit13"},
        .plus = {Button22, "Button22"},
        .minus = {Button23, "Button23"},
        .help = {BitBtn1, "BitBtn1"},
        .list = {Memo4, "Memo4"},
        .check_caption = "ИСКАТЬ ПО КОЛ-ВУ СОЧЕТАНИЙ/БУКВ"_w,
        .check_hint =
            "Включить/выключить опцию поиска по количеству определенных букв или сочетаний букв"_w,
        .from_hint = "в количестве от ..."_w,
        .to_hint = "в количестве до ..."_w,
        .on_check = [this] { CheckBox3Click(); },
        .on_edit_double_click = [this] { Edit4DblClick(); },
        .on_from_change = [this] { CSpinEdit12Change(); },
        .on_to_change = [this] { CSpinEdit13Change(); },
        .on_plus = [this] { Button22Click(); },
        .on_minus = [this] { Button23Click(); },
        .on_help = [this] { BitBtn1Click(); },
    });
}

}  // namespace litomer
