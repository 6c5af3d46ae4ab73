// The handlers of the grammar page and the filter its choices make.
#include "app/GrammarPageChoices.h"
#include "app/TForm1.h"
#include "base/Check.h"
#include "text/Text.h"
#include "ui/TApplication.h"

namespace litomer {

using namespace litomer::literals;

void TForm1::CheckBox11Click() {
    TabSheet4.setCaption(CheckBox11.Checked() ? "+Грамматика!"_w : "Грамматика"_w);
}

// The game rule is a choice of its own: part of speech, case and number wait meanwhile.
void TForm1::CheckBox12Click() {
    const bool choose = state.grammar && !CheckBox12.Checked();
    ComboBox1.setEnabled(choose);
    ComboBox2.setEnabled(choose);
    ComboBox3.setEnabled(choose);
}

void TForm1::BitBtn10Click() {
    ui::Application->ShowMessage(
        "Поиск по грамматике оставляет слова, которые словарь OpenCorpora знает в нужной "
        "форме.\n\"только слова для игр\": существительное в именительном падеже единственного "
        "числа (множественного - у слов без единственного, как ножницы), не имя, не фамилия, "
        "не отчество, не название места или организации, не аббревиатура.\nИначе - часть "
        "речи, падеж и число (\"любая\" - без условия).\nГалочка \"ИСКАТЬ ПО ГРАММАТИКЕ\" "
        "сочетается с другими страницами запроса: слово должно подойти под все.\nНапример:\n"
        "Длина 5 и \"только слова для игр\" выдаст: \tкошка, но не кошки"_w);
}

grammar::GrammarFilter TForm1::grammar_page_filter() const {
    LITOMER_CHECK(state.grammar != nullptr, "grammar_page_filter: no dictionary");
    const grammar::Dictionary& d = *state.grammar;
    if (CheckBox12.Checked()) return grammar::GrammarFilter(d, true, {});
    std::string chosen;  // the chosen grammemes, comma-separated
    const auto add = [&chosen](const TComboBox& box, const std::vector<GrammarChoice>& choices) {
        const int i = box.ItemIndex();
        if (i <= 0 || choices[static_cast<size_t>(i)].grammeme.empty()) return;
        if (!chosen.empty()) chosen += ',';
        chosen += choices[static_cast<size_t>(i)].grammeme;
    };
    add(ComboBox1, part_of_speech_choices());
    add(ComboBox2, case_choices());
    add(ComboBox3, number_choices());
    // No choice made: the empty set, which every word the dictionary knows has.
    const grammar::GrammemeSet set =
        chosen.empty() ? grammar::GrammemeSet{} : grammar::parse_grammemes(d, chosen);
    return grammar::GrammarFilter(d, false, {set});
}

}  // namespace litomer
