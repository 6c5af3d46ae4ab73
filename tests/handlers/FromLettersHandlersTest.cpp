#include "support/Cp1251Printer.h"
// (the printer comes before the rest of GoogleTest)
#include <gtest/gtest.h>

#include <QLineEdit>

#include "tests/handlers/HandlerFixture.h"

namespace litomer::test {
namespace {

using namespace litomer::literals;

// The query page "Из букв" over a few words of the letters п, р, и, м, а.
class FromLettersHandlersTest : public HandlerFixture {
  protected:
    void SetUp() override {
        HandlerFixture::SetUp();
        add_words({"пир", "мир", "рим", "парк", "прима", "перо", "ааа"});
    }
    void query(const char* letters) {
        f().Edit9.setText(utf8_to_cp1251(letters));
        f().Button28.Click();
    }
};

// Catches a switch that leaves its page's name, or renames another page.
TEST_F(FromLettersHandlersTest, SwitchNamesItsPage) {
    f().CheckBox13.setChecked(true);
    EXPECT_EQ(f().TabSheet5.Caption(), "+Из букв!"_w);
    EXPECT_EQ(f().TabSheet3.Caption(), "Количество"_w);
    f().CheckBox13.setChecked(false);
    EXPECT_EQ(f().TabSheet5.Caption(), "Из букв"_w);
}

// Catches a letter used more often than typed, a blank that is not taken as
// any letter, and a page that does not combine with the other ticked pages.
TEST_F(FromLettersHandlersTest, WordsMadeOnlyOfTheLetters) {
    f().CheckBox13.setChecked(true);
    query("прима");
    EXPECT_EQ(memo5(), (Texts{"пир"_w, "мир"_w, "рим"_w, "прима"_w}));
    EXPECT_TRUE(f().Panel4.Visible());
    query("ПРИ");  // any case; м is not given
    EXPECT_EQ(memo5(), (Texts{"пир"_w}));
    query("при?а");  // a blank for м or к
    EXPECT_EQ(memo5(), (Texts{"пир"_w, "мир"_w, "рим"_w, "парк"_w, "прима"_w}));
    query("аа");  // ааа needs a third а
    EXPECT_TRUE(memo5().empty());
    EXPECT_TRUE(f().Panel5.Visible());

    // With the length page: only three letters.
    f().CheckBox1.setChecked(true);
    f().CSpinEdit6.setValue(3);
    f().CSpinEdit7.setValue(3);
    f().Button14.Click();
    query("прима");
    EXPECT_EQ(memo5(), (Texts{"пир"_w, "мир"_w, "рим"_w}));
    // With the count page as well: one м.
    f().CheckBox1.setChecked(false);
    f().CheckBox3.setChecked(true);
    f().Edit4.setText("м"_w);
    f().CSpinEdit12.setValue(1);
    f().CSpinEdit13.setValue(1);
    f().Button22.Click();
    query("прима");
    EXPECT_EQ(memo5(), (Texts{"мир"_w, "рим"_w, "прима"_w}));
    EXPECT_TRUE(boxes().messages.empty());
}

// Catches an empty field run as "every word", and a character Windows-1251
// lacks read as a letter that some word has.
TEST_F(FromLettersHandlersTest, EmptyAndUnreadableFields) {
    f().CheckBox13.setChecked(true);
    query("  ");
    EXPECT_EQ(boxes().messages, Texts{"Буквы не указаны!\nУкажите буквы или снимите галочку "
                                      "\"ИСКАТЬ СЛОВА ИЗ БУКВ\""_w});
    EXPECT_EQ(panel(2), "Ошибка(2)"_w);
    EXPECT_FALSE(state().running);

    boxes().clear();
    static_cast<QLineEdit*>(f().Edit9.widget())->setText(QString::fromUtf8("примаé"));
    f().Button28.Click();
    EXPECT_TRUE(memo5().empty());
    EXPECT_TRUE(boxes().messages.empty());
    EXPECT_TRUE(boxes().errors.empty());
    EXPECT_FALSE(state().running);

    // Unticked, the page's field is not read: no switch is on.
    f().CheckBox13.setChecked(false);
    query("");
    EXPECT_EQ(panel(2), "Ошибка(1)"_w);
}

// Catches "Стоп" that does not stop a query of this page alone.
TEST_F(FromLettersHandlersTest, StopEndsTheQueryIdle) {
    f().CheckBox13.setChecked(true);
    f().Edit9.setText("прима"_w);
    post_click(f().Button28);
    f().Button28.Click();
    expect_idle_after_stop(f().Button28, "ИСКАТЬ По Х - Запрсу :)"_w);
}

// Catches a help button that says nothing of the page.
TEST_F(FromLettersHandlersTest, HelpExplainsThePage) {
    f().BitBtn11.Click();
    ASSERT_EQ(boxes().messages.size(), 1u);
    EXPECT_NE(boxes().messages[0].find("слова из слова"_w), std::string::npos);
    EXPECT_NE(boxes().messages[0].find("\"?\""_w), std::string::npos);
}

}  // namespace
}  // namespace litomer::test
