#include "support/Cp1251Printer.h"
// (the printer comes before the rest of GoogleTest)
#include <gtest/gtest.h>

#include <QLineEdit>

#include "tests/handlers/HandlerFixture.h"

namespace litomer::test {
namespace {

using namespace litomer::literals;

class QueryHandlersTest : public HandlerFixture {
  protected:
    void SetUp() override {
        HandlerFixture::SetUp();
        add_words({"перо", "репер", "парк", "прорыв", "лето", "тело", "ааа"});
    }
    void range(TCSpinEdit& from, TCSpinEdit& to, int a, int b) {
        from.setValue(a);
        to.setValue(b);
    }
    void add_position(const char* group, int from, int to) {
        f().Edit3.setText(utf8_to_cp1251(group));
        range(f().CSpinEdit10, f().CSpinEdit11, from, to);
        f().Button20.Click();
    }
    void add_count(const char* group, int from, int to) {
        f().Edit4.setText(utf8_to_cp1251(group));
        range(f().CSpinEdit12, f().CSpinEdit13, from, to);
        f().Button22.Click();
    }
};

TEST_F(QueryHandlersTest, SwitchesNameTheirPages) {
    f().CheckBox2.setChecked(true);
    EXPECT_EQ(f().TabSheet2.Caption(), "+Позиция!"_w);
    f().CheckBox2.setChecked(false);
    EXPECT_EQ(f().TabSheet2.Caption(), "Позиция"_w);
    f().CheckBox1.setChecked(true);
    f().CheckBox3.setChecked(true);
    EXPECT_EQ(f().TabSheet1.Caption(), "+Длина!"_w);
    EXPECT_EQ(f().TabSheet3.Caption(), "+Количество!"_w);
}

TEST_F(QueryHandlersTest, RangeRulesKeepEachRangeInOrder) {
    // Raising "от" above "до" raises "до"; "до" cannot go below "от".
    range(f().CSpinEdit6, f().CSpinEdit7, 3, 5);
    f().CSpinEdit6.setValue(7);
    EXPECT_EQ(f().CSpinEdit7.Value(), 7);
    EXPECT_EQ(f().CSpinEdit7.MinValue(), 7);
    f().CSpinEdit7.setText("2");
    EXPECT_EQ(f().CSpinEdit7.Value(), 7);
    // Position 0 is the end of the word: 0..0, and leaving it gives 1..n.
    range(f().CSpinEdit10, f().CSpinEdit11, 2, 4);
    f().CSpinEdit10.setValue(0);
    EXPECT_EQ(f().CSpinEdit11.Value(), 0);
    f().CSpinEdit11.setValue(2);
    EXPECT_EQ(f().CSpinEdit10.Value(), 1);
    EXPECT_EQ(f().CSpinEdit11.Value(), 2);
    // Counts may start at 0.
    range(f().CSpinEdit12, f().CSpinEdit13, 0, 0);
    EXPECT_EQ(f().CSpinEdit12.Value(), 0);
    EXPECT_EQ(f().CSpinEdit13.Value(), 0);
}

TEST_F(QueryHandlersTest, ListButtonsFillAndEmptyTheLists) {
    range(f().CSpinEdit6, f().CSpinEdit7, 4, 4);
    f().Button14.Click();
    range(f().CSpinEdit6, f().CSpinEdit7, 3, 5);
    f().Button14.Click();
    EXPECT_EQ(f().Memo1.Lines(), (Texts{"4", "3", "5"}));
    range(f().CSpinEdit6, f().CSpinEdit7, 1, 11);
    f().Button15.Click();
    EXPECT_TRUE(f().Memo1.Lines().empty());

    add_position("пр", 1, 1);
    add_position("пр", 1, 1);
    EXPECT_EQ(f().Memo3.Lines(), (Texts{"от 1 = пр"_w, "до 1 = пр"_w}));
    f().Button21.Click();
    EXPECT_TRUE(f().Memo3.Lines().empty());
    add_count("аа", 2, 3);
    EXPECT_EQ(f().Memo4.Lines(), (Texts{"от 2 = аа"_w, "до 3 = аа"_w}));
    EXPECT_EQ(state().criteria.count_min_lengths(), std::vector<int>{3});
}

TEST_F(QueryHandlersTest, QueriesFindTheHelpTextsExamplesAndCombine) {
    // The position example: п at 1, р at the end.
    f().CheckBox2.setChecked(true);
    add_position("п", 1, 1);
    add_position("р", 0, 0);
    f().Button28.Click();
    EXPECT_EQ(memo5(), Texts{"пример"_w});
    EXPECT_TRUE(f().Panel4.Visible());
    EXPECT_EQ(panel(1), "(11/11)100% >>1");

    // With the count example as well: one п, one or two р.
    f().CheckBox3.setChecked(true);
    add_count("п", 1, 1);
    add_count("р", 1, 2);
    f().Button28.Click();
    EXPECT_EQ(memo5(), Texts{"пример"_w});

    // Counts alone, overlapping occurrences: аа twice in ааа.
    f().CheckBox2.setChecked(false);
    f().Button23.Click();  // removes р 1..2 (Edit4 and the range still hold it)
    add_count("р", 0, 0);
    f().Edit4.setText("п"_w);
    range(f().CSpinEdit12, f().CSpinEdit13, 1, 1);
    f().Button23.Click();
    add_count("аа", 2, 2);
    f().Button28.Click();
    EXPECT_EQ(memo5(), Texts{"ааа"_w});

    // Lengths only: every word of the listed lengths, by length.
    f().CheckBox3.setChecked(false);
    f().CheckBox1.setChecked(true);
    range(f().CSpinEdit6, f().CSpinEdit7, 5, 5);
    f().Button14.Click();
    f().Button28.Click();
    EXPECT_EQ(memo5(), Texts{"репер"_w});
}

// Catches a letter group typed with a character Windows-1251 lacks read as
// "?", so that "no such group" matched every word.
TEST_F(QueryHandlersTest, AGroupWithACharacterWindows1251LacksFindsNothing) {
    f().CheckBox3.setChecked(true);
    static_cast<QLineEdit*>(f().Edit4.widget())->setText(QString::fromUtf8("é"));
    range(f().CSpinEdit12, f().CSpinEdit13, 0, 0);
    f().Button22.Click();
    f().Button28.Click();
    EXPECT_TRUE(memo5().empty());
    EXPECT_TRUE(boxes().errors.empty());
    EXPECT_FALSE(state().running);
    // The same query with a group no word holds finds every word.
    f().Button23.Click();  // removes the entry (the field and range still hold it)
    add_count("ы", 0, 0);
    f().Button28.Click();
    EXPECT_FALSE(memo5().empty());
}

TEST_F(QueryHandlersTest, Refusals) {
    f().Button28.Click();
    EXPECT_EQ(panel(2), "Ошибка(1)"_w);
    EXPECT_FALSE(state().running);

    f().CheckBox1.setChecked(true);
    f().Button28.Click();
    EXPECT_EQ(boxes().messages,
              Texts{"Длина слова не указана!\nУкажите длину или снимите галочку \"ИСКАТЬ ПО "
                    "ДЛИНЕ СЛОВ\""_w});
    EXPECT_EQ(panel(2), "Ошибка(2)"_w);
    EXPECT_EQ(f().GroupBox1.Caption(), "Результат поиска(0)"_w);
    EXPECT_TRUE(f().Panel5.Visible());

    boxes().clear();
    range(f().CSpinEdit6, f().CSpinEdit7, 3, 4);
    f().Button14.Click();
    f().CheckBox2.setChecked(true);
    add_position("при", 3, 3);  // needs 5 letters; only 3 and 4 are listed
    f().Button28.Click();
    EXPECT_EQ(boxes().messages, Texts{"ошибка в запросе: слов такой длины в базе нет!"_w});
    EXPECT_EQ(panel(2), "Ошибка(3)"_w);
    EXPECT_FALSE(state().running);
}

TEST_F(QueryHandlersTest, StopEndsAFilteredQueryIdle) {
    f().CheckBox2.setChecked(true);
    add_position("п", 1, 1);
    // Unticking every switch meanwhile does not keep "Стоп" from stopping.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [this] {
            f().CheckBox2.setChecked(false);
            f().Button28.Click();
        },
        Qt::QueuedConnection);
    f().Button28.Click();
    expect_idle_after_stop(f().Button28, "ИСКАТЬ По Х - Запрсу :)"_w);
    EXPECT_NE(panel(2), "Ошибка(1)"_w);
}

}  // namespace
}  // namespace litomer::test
