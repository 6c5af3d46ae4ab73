// Help texts and input conveniences: help buttons, Enter shortcuts, select-all on
// double-click, the clipboard copy box.
#include "app/TForm1.h"
#include "text/Text.h"
#include "ui/TApplication.h"

namespace litomer {

using namespace litomer::literals;

namespace {

void help(const std::string& text) {
    ui::Application->ShowMessage(text);
}

// Enter runs the field's button as a click would: only while it is enabled.
// The key itself still reaches the field.
void enter_clicks(char key, TButton& button) {
    // Start disables the search buttons during a run except the one that began it, which then
    // reads "Стоп". So Enter in that run's own field stops it, and Enter in another search field
    // does nothing.
    if (key == '\r' && button.Enabled()) button.Click();
}

}  // namespace

// The example fits because "пример" holds one "п", within 1 to 1, and two "р", within 1 to 2.
void TForm1::BitBtn1Click() {
    help(
        "Поиск по количеству фраз(сочетания букв) или букв в слове ведется от 0го до "
        "максимальной длинны слова в базе\nНапример:\nПоле ввода: \tп\tот 1\tдо 1\nПоле "
        "ввода: \tр\tот 1\tдо 2\n выдаст слово: \tпример"_w);
}

// In the example "п" is held to position 1 and "р", by 0 to 0, to the last one; CSpinEdit10Change
// keeps that pairing by setting the upper bound to 0 when the lower one becomes 0.
void TForm1::BitBtn2Click() {
    help(
        "Поиск по позиции фразы(сочетания букв) или буквы в слове ведется от 1го до "
        "максимальной длинны слова в базе, 0 - это последняя позиция\nНапример:\nПоле ввода: "
        "\tп\tот 1\tдо 1\nПоле ввода: \tр\tот 0\tдо 0\n выдаст слово: \tпример"_w);
}

void TForm1::BitBtn3Click() {
    help("Поиск по длинне ведется от 1го до максимальной длинны слова в базе"_w);
}

void TForm1::BitBtn4Click() {
    help(
        "Поле \"Слово:\" добавляет одно слово в базу анаграмм. Внимание слово должно быть "
        "правильным, регистр букв не важен.\nНапример:\nпРиМеР"_w);
}

void TForm1::BitBtn5Click() {
    help(
        "Поле \"Список:\" добавляет список слов в базу анаграмм. Внимание слова должны быть "
        "правильными, регистр букв не важен, перечисление идет в столбик.\nНапример:\nпример\n"
        "ВвОдА\nСТОЛБИКОМ"_w);
}

// Repeats count here: "РРеИ" asks for two "р", and "пример" has both. The handler upper-cases the
// field before searching, so mixed case makes no difference.
void TForm1::BitBtn6Click() {
    help(
        "Поиск слов по буквам которые там есть(количество одинаковых букв имеет значение!), "
        "плюс любые другие\nНапример:\nРРеИ == пример"_w);
}

void TForm1::BitBtn7Click() {
    help("Поиск слов по их анаграмме\nНапример:\nПррМиЕ == пример"_w);
}

// The unknown-letter mark is the first character of Edit7; a pattern without it is looked up as a
// whole word's anagram.
void TForm1::BitBtn8Click() {
    help(
        "Поиск слов по их неполному слову(с неизвестными буквами, по умолчанию неизвестные "
        "буквы обозначают '.')\nНапример:\nп.Им.Р == пример"_w);
}

void TForm1::BitBtn9Click() {
    help(
        "Список \"Результат поиска\" выводит слова найденные в базе (Если стоит галочка "
        "\"скопировать в буфер\" весь список копируется в буфер обмена)"_w);
}

// Each field is paired with the button of its own operation; the pairs must follow the handlers,
// as Button4Click reads Edit5 and Button5Click reads Edit6.
void TForm1::Edit1KeyPress(char& Key) {
    enter_clicks(Key, Button3);
}

void TForm1::Edit2KeyPress(char& Key) {
    enter_clicks(Key, Button2);
}

void TForm1::Edit5KeyPress(char& Key) {
    enter_clicks(Key, Button4);
}

void TForm1::Edit6KeyPress(char& Key) {
    enter_clicks(Key, Button5);
}

void TForm1::Edit1DblClick() {
    Edit1.SelectAll();
}

void TForm1::Edit2DblClick() {
    Edit2.SelectAll();
}

void TForm1::Edit3DblClick() {
    Edit3.SelectAll();
}

void TForm1::Edit4DblClick() {
    Edit4.SelectAll();
}

void TForm1::Edit5DblClick() {
    Edit5.SelectAll();
}

void TForm1::Edit6DblClick() {
    Edit6.SelectAll();
}

void TForm1::Memo2DblClick() {
    Memo2.SelectAll();
}

// Selects the whole list, as the text first shown in Memo5 promises.
void TForm1::Memo5DblClick() {
    Memo5.SelectAll();
}

void TForm1::CheckBox4Click() {
    // Ticking copies the list shown at that moment, and unticking leaves the clipboard alone.
    // While the box stays ticked, start copies each new list when a run ends.
    if (CheckBox4.Checked()) ui::Application->setClipboardText(Memo5.Text());
}

}  // namespace litomer
