// The fourth page of the query area: the grammar of the words (the game rule,
// or part of speech, case and number), from the grammar dictionary.
#include "app/Form1Build.h"
#include "app/GrammarPageChoices.h"
#include "app/TForm1.h"
#include "grammar/GrammarError.h"
#include "text/Text.h"

namespace litomer {

using namespace litomer::literals;
using namespace litomer::form1;

namespace {

// Opens the dictionary of state once; the reason goes to grammar_error when it cannot be.
void open_grammar(AppState& state) {
    // Either result ends the matter: an open dictionary is kept, and a recorded reason stops a
    // second try at a file that has failed once.
    if (state.grammar || !state.grammar_error.empty()) return;
    // Having no path counts as a failure with a reason of its own, so the page has something to
    // show in that case too.
    if (state.grammar_path.empty()) {
        state.grammar_error = "no grammar file was given";
        return;
    }
    // The pointer is assigned only after open has returned, so it stays null when open throws.
    // Errors of other types are not caught here and leave the constructor of the window.
    try {
        state.grammar =
            std::make_unique<grammar::Dictionary>(grammar::Dictionary::open(state.grammar_path));
    } catch (const grammar::GrammarError& e) {
        state.grammar_error = e.what();
    }
}

void choice_box(ui::TComboBox& box, const std::vector<GrammarChoice>& choices) {
    box.setItems(choice_captions(choices));
    // The first choice is selected at the start, so each list of choices needs at least one entry.
    box.setItemIndex(0);
}

}  // namespace

// The controls come first and the dictionary second, because the result of opening it decides the
// text of Memo6 and whether the controls are enabled.
void TForm1::build_grammar_page() {
    put(Panel7, TabSheet4, "Panel7", {0, 0, 257, 293});
    Panel7.setAlignClient();

    put(CheckBox11, Panel7, "CheckBox11", {4, 5, 247, 17}, 0);
    criterion_switch(CheckBox11);
    CheckBox11.setCaption("ИСКАТЬ ПО ГРАММАТИКЕ"_w);
    CheckBox11.setHint("Включить/выключить опцию поиска по грамматике слова"_w);
    CheckBox11.setFont(font(12));
    CheckBox11.OnClick = [this] { CheckBox11Click(); };

    put(CheckBox12, Panel7, "CheckBox12", {8, 28, 241, 17}, 1);
    CheckBox12.setCaption("только слова для игр"_w);
    CheckBox12.setHint(
        "Существительные в именительном падеже единственного числа (множественного - у слов "
        "без единственного, как ножницы); без имён, фамилий, названий и аббревиатур"_w);
    CheckBox12.OnClick = [this] { CheckBox12Click(); };

    put(Label23, Panel7, "Label23", {8, 56, 80, 13}).setCaption("Часть речи:"_w);
    put(ComboBox1, Panel7, "ComboBox1", {96, 52, 153, 21}, 2);
    // The captions come from the choice functions, not from this page, so a new part of speech,
    // case or number is added there.
    choice_box(ComboBox1, part_of_speech_choices());
    put(Label24, Panel7, "Label24", {8, 84, 80, 13}).setCaption("Падеж:"_w);
    put(ComboBox2, Panel7, "ComboBox2", {96, 80, 153, 21}, 3);
    choice_box(ComboBox2, case_choices());
    put(Label25, Panel7, "Label25", {8, 112, 80, 13}).setCaption("Число:"_w);
    put(ComboBox3, Panel7, "ComboBox3", {96, 108, 153, 21}, 4);
    choice_box(ComboBox3, number_choices());

    put(Memo6, Panel7, "Memo6", {8, 140, 241, 121});
    Memo6.setReadOnly(true);

    put(BitBtn10, Panel7, "BitBtn10", {8, 268, 20, 17}, 5);
    help_button(BitBtn10);
    BitBtn10.OnClick = [this] { BitBtn10Click(); };

    // Afterwards exactly one of two things holds: state.grammar is set, or state.grammar_error
    // tells why not.
    open_grammar(state);
    // The reason is kept in UTF-8 while the window's literals are in cp1251, so it is converted
    // before the two are joined.
    if (state.grammar) {
        Memo6.setText(
            "Грамматика слов - из словаря OpenCorpora (opencorpora.org), лицензия CC BY-SA."_w);
    } else {
        // Without the dictionary the page cannot be switched on.
        Memo6.setText("Нет словаря грамматики: поиск по грамматике выключен.\n"_w +
                      utf8_to_cp1251(state.grammar_error));
        // The list holds base class pointers because it mixes check boxes with combo boxes. The
        // help button is left out and stays usable.
        for (ui::TControl* c : std::initializer_list<ui::TControl*>{
                 &CheckBox11, &CheckBox12, &ComboBox1, &ComboBox2, &ComboBox3})
            c->setEnabled(false);
    }
}

}  // namespace litomer
