// The query page "Из букв": its switch, its help, and the criterion it adds
// to a query.
#include "app/TForm1.h"
#include "text/Text.h"
#include "ui/TApplication.h"

namespace litomer {

using namespace litomer::literals;

void TForm1::CheckBox13Click() {
    TabSheet5.setCaption(CheckBox13.Checked() ? "+Из букв!"_w : "Из букв"_w);
}

void TForm1::BitBtn11Click() {
    ui::Application->ShowMessage(
        "Слово подходит, если оно составлено только из введенных букв, и каждая буква "
        "в нем встречается не чаще, чем введена. \"?\" - любая одна буква.\nВместе с "
        "другими отмеченными страницами слово должно подходить под все: длина от 5 до 8 "
        "и буквы \"апельсин\" - это игра \"слова из слова\".\nНапример:\nПоле ввода: "
        "\tприм\n выдаст слово: \tмир"_w);
}

bool TForm1::add_from_letters_criterion(QueryPlan& plan) {
    const std::string text = Edit9.Text();
    std::string letters;
    int blanks = 0;
    for (char c : text) {
        if (c == '?') {
            ++blanks;
        } else if (static_cast<unsigned char>(c) > ' ') {
            letters += c;
        }
    }
    if (letters.empty() && blanks == 0) {
        plan.messages.push_back(
            "Буквы не указаны!\nУкажите буквы или снимите галочку \"ИСКАТЬ СЛОВА ИЗ БУКВ\""_w);
        if (plan.error == 0) plan.error = 2;
        return true;
    }
    plan.from_letters.emplace(letters, blanks, false);
    // A character the base cannot hold was typed: no stored word is made of
    // the letters as typed.
    return !holds_no_cp1251_char(text);
}

}  // namespace litomer
