#include "support/Cp1251Printer.h"
// (the printer comes before the rest of GoogleTest)
#include <gtest/gtest.h>

#include <QLineEdit>

#include "tests/handlers/HandlerFixture.h"

namespace litomer::test {
namespace {

using namespace litomer::literals;

class HelpHandlersTest : public HandlerFixture {};

// Catches a help button that shows another button's text, or one that shows
// nothing.
TEST_F(HelpHandlersTest, HelpButtonsShowTheirTexts) {
    f().BitBtn7.Click();
    f().BitBtn2.Click();
    ASSERT_EQ(boxes().messages.size(), 2u);
    EXPECT_EQ(boxes().messages[0], "Поиск слов по их анаграмме\nНапример:\nПррМиЕ == пример"_w);
    EXPECT_EQ(boxes().messages[1],
              "Поиск по позиции фразы(сочетания букв) или буквы в слове ведется от 1го до "
              "максимальной длинны слова в базе, 0 - это последняя позиция\nНапример:\nПоле "
              "ввода: \tп\tот 1\tдо 1\nПоле ввода: \tр\tот 0\tдо 0\n выдаст слово: \tпример"_w);
    for (TBitBtn* b : {&f().BitBtn1, &f().BitBtn3, &f().BitBtn4, &f().BitBtn5, &f().BitBtn6,
                       &f().BitBtn8, &f().BitBtn9})
        b->Click();
    EXPECT_EQ(boxes().messages.size(), 9u);
    EXPECT_EQ(boxes().messages[8],
              "Список \"Результат поиска\" выводит слова найденные в базе (Если стоит галочка "
              "\"скопировать в буфер\" весь список копируется в буфер обмена)"_w);
}

// Catches Enter that runs a disabled button (reaching into another kind's run),
// a key other than Enter that runs the search, or Enter that cannot stop a run.
TEST_F(HelpHandlersTest, EnterRunsTheFieldsButtonOnlyWhileItIsEnabled) {
    char enter = '\r';
    f().Edit1.setText("");
    f().Edit1KeyPress(enter);
    EXPECT_EQ(f().Label4.Caption(), "чо добавлять"_w);
    EXPECT_EQ(panel(2), "Ошибка(4)"_w);

    f().Edit2KeyPress(enter);  // "риепрм"
    EXPECT_EQ(memo5(), Texts{"пример"_w});

    char other = 'a';
    f().Edit2.setText("ЛЕТО"_w);
    f().Edit2KeyPress(other);
    EXPECT_EQ(memo5(), Texts{"пример"_w});

    // During a run of another kind the anagram button is disabled: Enter in
    // its field does not reach the running search.
    f().start(TForm1::kKnownLetters);
    f().Edit2KeyPress(enter);
    EXPECT_TRUE(state().running);
    // Enter in the running search's field stops it.
    f().Edit5KeyPress(enter);
    EXPECT_FALSE(state().running);
}

// Catches a tick of the copy box that copies nothing until the next run, or an
// untick that copies.
TEST_F(HelpHandlersTest, TickingTheCopyBoxCopiesTheResultMemoAtOnce) {
    f().CheckBox4.setChecked(true);
    EXPECT_EQ(ui::Application->ClipboardText(), "Двойной клик выделит \r\nвсе"_w);
    f().CheckBox4.setChecked(false);
    f().Memo5.setText("своё"_w);
    EXPECT_EQ(ui::Application->ClipboardText(), "Двойной клик выделит \r\nвсе"_w);
    f().CheckBox4.setChecked(true);
    EXPECT_EQ(ui::Application->ClipboardText(), "своё"_w);
    f().CheckBox4.setChecked(false);
    f().Memo5.Clear();
    f().CheckBox4.setChecked(true);
    EXPECT_EQ(ui::Application->ClipboardText(), "");
}

// Catches a double-click that selects one word instead of the whole field.
TEST_F(HelpHandlersTest, DoubleClickSelectsTheWholeField) {
    f().Edit3.setText("два слова"_w);
    f().Edit3DblClick();
    auto* edit = qobject_cast<QLineEdit*>(f().Edit3.widget());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->selectedText(), QString::fromUtf8("два слова"));
}

}  // namespace
}  // namespace litomer::test
