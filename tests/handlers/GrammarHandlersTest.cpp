#include "support/Cp1251Printer.h"
// (the printer comes before the rest of GoogleTest)
#include <gtest/gtest.h>

#include "tests/handlers/HandlerFixture.h"

namespace litomer::test {
namespace {

using namespace litomer::literals;

// The window with the build's grammar dictionary and a few words whose
// grammar differs: game nouns, other forms, names, an abbreviation.
class GrammarHandlersTest : public HandlerFixture {
  protected:
    void SetUp() override {
        if (std::string(LITOMER_GRAMMAR_FILE).empty())
            GTEST_SKIP() << "no grammar dictionary in this build (run scripts/deps.sh)";
        set_grammar_path(LITOMER_GRAMMAR_FILE);
        HandlerFixture::SetUp();
        add_words({"кошка", "кошки", "ножницы", "пальто", "москва", "мгу", "бежать", "ёжик", "ежик",
                   "красивая", "стали"});
        boxes().clear();
    }
};

// Catches the switch not naming its page, or the game rule not locking the choices.
TEST_F(GrammarHandlersTest, SwitchNamesThePageAndGameRuleLocksTheChoices) {
    EXPECT_TRUE(f().CheckBox11.Enabled());
    f().CheckBox11.setChecked(true);
    EXPECT_EQ(f().TabSheet4.Caption(), "+Грамматика!"_w);
    f().CheckBox11.setChecked(false);
    EXPECT_EQ(f().TabSheet4.Caption(), "Грамматика"_w);
    f().CheckBox12.setChecked(true);
    for (TComboBox* c : {&f().ComboBox1, &f().ComboBox2, &f().ComboBox3})
        EXPECT_FALSE(c->Enabled()) << c->Name();
    f().CheckBox12.setChecked(false);
    for (TComboBox* c : {&f().ComboBox1, &f().ComboBox2, &f().ComboBox3})
        EXPECT_TRUE(c->Enabled()) << c->Name();
}

// Catches a grammar page that is not combined with the other pages, or a
// filter that keeps the wrong words.
TEST_F(GrammarHandlersTest, GrammarAloneAndCombined) {
    f().CheckBox11.setChecked(true);
    f().CheckBox12.setChecked(true);
    f().Button28.Click();
    // The new base's sample words пример and программист are game words too.
    EXPECT_EQ(memo5(), (Texts{"ёжик"_w, "ежик"_w, "кошка"_w, "пример"_w, "пальто"_w, "ножницы"_w,
                              "программист"_w}));
    EXPECT_TRUE(boxes().errors.empty());

    // With the length page: five letters only.
    f().CheckBox1.setChecked(true);
    f().CSpinEdit6.setValue(5);
    f().CSpinEdit7.setValue(5);
    f().Button14.Click();
    f().Button28.Click();
    EXPECT_EQ(memo5(), Texts{"кошка"_w});

    // Part of speech, case and number instead of the game rule.
    f().CheckBox1.setChecked(false);
    f().CheckBox12.setChecked(false);
    f().ComboBox1.setItemIndex(1);  // существительное
    f().ComboBox3.setItemIndex(2);  // множественное
    f().Button28.Click();
    EXPECT_EQ(memo5(), (Texts{"кошки"_w, "стали"_w, "пальто"_w, "ножницы"_w}));
    f().ComboBox1.setItemIndex(6);  // инфинитив
    f().ComboBox3.setItemIndex(0);
    f().Button28.Click();
    EXPECT_EQ(memo5(), Texts{"бежать"_w});
    // No choice at all: every word the dictionary knows (of the 15, not the
    // sample words тровил and кузмент).
    f().ComboBox1.setItemIndex(0);
    f().Button28.Click();
    EXPECT_EQ(memo5().size(), 13u);
}

TEST_F(GrammarHandlersTest, HelpExplainsThePage) {
    f().BitBtn10.Click();
    ASSERT_EQ(boxes().messages.size(), 1u);
    EXPECT_NE(boxes().messages[0].find("для игр"_w), std::string::npos);
}

// Catches a page that can be switched on without its dictionary, or that
// does not say why it is off.
class NoGrammarTest : public HandlerFixture {
  protected:
    void SetUp() override {
        set_grammar_path(folder() + "/none/grammar-ru.bin");
        HandlerFixture::SetUp();
    }
};

TEST_F(NoGrammarTest, PageSaysSoAndCannotBeSwitchedOn) {
    for (ui::TControl* c : std::initializer_list<ui::TControl*>{
             &f().CheckBox11, &f().CheckBox12, &f().ComboBox1, &f().ComboBox2, &f().ComboBox3})
        EXPECT_FALSE(c->Enabled()) << c->Name();
    const std::string note = f().Memo6.LinesText();
    EXPECT_NE(note.find("Нет словаря грамматики"_w), std::string::npos);
    EXPECT_NE(note.find("none/grammar-ru.bin"), std::string::npos);
    // With no other page ticked the query asks for one, as before.
    f().Button28.Click();
    EXPECT_EQ(panel(2), "Ошибка(1)"_w);
}

}  // namespace
}  // namespace litomer::test
