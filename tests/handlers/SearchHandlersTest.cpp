#include "support/Cp1251Printer.h"
// (the printer comes before the rest of GoogleTest)
#include <gtest/gtest.h>

#include <QLineEdit>

#include "tests/handlers/HandlerFixture.h"

namespace litomer::test {
namespace {

using namespace litomer::literals;

class SearchHandlersTest : public HandlerFixture {
  protected:
    void SetUp() override {
        HandlerFixture::SetUp();
        add_words({"лето", "тело", "кот", "ток", "порт", "ропот", "репер"});
    }
};

TEST_F(SearchHandlersTest, AnagramSearch) {
    f().Button2.Click();  // design text "риепрм"
    EXPECT_EQ(memo5(), Texts{"пример"_w});
    EXPECT_EQ(f().GroupBox1.Caption(), "Результат поиска(1)"_w);
    EXPECT_TRUE(f().Label1.Visible());
    EXPECT_FALSE(f().Label2.Visible());
    EXPECT_EQ(panel(1), "---");

    f().Edit2.setText("ОТЕЛ"_w);
    f().Button2.Click();
    EXPECT_EQ(memo5(), (Texts{"лето"_w, "тело"_w}));

    f().CheckBox5.setChecked(true);
    f().Edit2.setText("   ");  // blanks run like a word and find nothing
    f().Button2.Click();
    EXPECT_TRUE(memo5().empty());
    EXPECT_EQ(f().GroupBox1.Caption(), "Результат поиска(0)"_w);
    EXPECT_TRUE(f().Label2.Visible());
    EXPECT_EQ(f().Edit2.Text(), "") << "auto-clear";
    EXPECT_NE(panel(2), "Ошибка(4)"_w);

    f().Button2.Click();  // now empty: refused
    EXPECT_EQ(panel(2), "Ошибка(4)"_w);
    EXPECT_TRUE(f().Label2.Visible());
}

TEST_F(SearchHandlersTest, KnownLettersSearch) {
    struct Case {
        const char* letters;
        Texts words;
        const char* final_progress;
    } cases[] = {
        // Grouped by length, shortest first; within a length the last key first.
        {"РРеИ", {"пример"_w}, "(7/7)100%"},
        {" то ",
         {"кот"_w, "ток"_w, "порт"_w, "лето"_w, "тело"_w, "ропот"_w, "тровил"_w, "программист"_w},
         "(9/9)100%"},
        {"ррр", {}, "(8/8)100%"},
        {"абвгдежзийклм", {}, "(-2/-2)100%"},
    };
    for (const auto& c : cases) {
        f().Edit5.setText(utf8_to_cp1251(c.letters));
        f().Button4.Click();
        EXPECT_EQ(memo5(), c.words) << c.letters;
        EXPECT_EQ(panel(1), c.final_progress) << c.letters;
        EXPECT_EQ(f().Edit5.Text(), Trim(utf8_to_cp1251(c.letters))) << "written back trimmed";
        EXPECT_EQ(f().Label16.Visible(), !c.words.empty());
        EXPECT_EQ(f().Label17.Visible(), c.words.empty());
    }
    f().Edit5.setText("  ");
    f().Button4.Click();
    EXPECT_EQ(f().Edit5.Text(), "");
    EXPECT_EQ(panel(2), "Ошибка(4)"_w);
    EXPECT_TRUE(f().Label17.Visible());
}

TEST_F(SearchHandlersTest, IncompleteWordSearch) {
    struct Case {
        const char* pattern;
        const char* unknown;
        const char* excluded;
        Texts words;
    } cases[] = {
        {"++о+р+м+и+т", "+", "", {"программист"_w}},
        {"+++", "+", "", {"кот"_w, "ток"_w}},
        {"+++", "+", "к", {}},
        {"+о+", "+", "л", {"кот"_w, "ток"_w}},
        {"Т++", "+", "", {"ток"_w}},
        {"т.к", ".", "", {"ток"_w}},
        {"отк", "+", "", {"кот"_w, "ток"_w}},  // no unknown letter: anagrams
        {"+ от", "+", "", {}},                 // a blank is a known letter
    };
    for (const auto& c : cases) {
        f().Edit6.setText(utf8_to_cp1251(c.pattern));
        f().Edit7.setText(c.unknown);
        f().Edit8.setText(utf8_to_cp1251(c.excluded));
        f().Button5.Click();
        EXPECT_EQ(memo5(), c.words) << c.pattern << " / " << c.excluded;
        EXPECT_EQ(panel(1), "(3/3)100%") << c.pattern;
        EXPECT_EQ(f().Label18.Visible(), !c.words.empty()) << c.pattern;
    }
    // Unticked, the excluded letters do not count.
    f().CheckBox10.setChecked(false);
    f().Edit6.setText("+++");
    f().Edit8.setText("к"_w);
    f().Button5.Click();
    EXPECT_EQ(memo5(), (Texts{"кот"_w, "ток"_w}));
    // An empty pattern presents an empty result, then reports the error.
    f().Edit6.setText("");
    f().Button5.Click();
    EXPECT_EQ(f().GroupBox1.Caption(), "Результат поиска(0)"_w);
    EXPECT_EQ(panel(2), "Ошибка(4)"_w);
    EXPECT_TRUE(f().Label19.Visible());
    EXPECT_FALSE(state().running);
}

// Catches a character Windows-1251 lacks read as "?" (or as nothing) so that
// a search finds words that do not hold it.
TEST_F(SearchHandlersTest, ACharacterWindows1251LacksFindsNothing) {
    const auto paste = [](TEdit& edit, const char* utf8) {
        static_cast<QLineEdit*>(edit.widget())->setText(QString::fromUtf8(utf8));
    };
    paste(f().Edit2, "кот😀");
    f().Button2.Click();
    EXPECT_TRUE(memo5().empty());
    paste(f().Edit5, "кé");
    f().Button4.Click();
    EXPECT_TRUE(memo5().empty());
    struct Case {
        const char* pattern;
        const char* unknown;
        const char* excluded;
    } cases[] = {{"+о日", "+", ""}, {"+++", "日", ""}, {"+++", "+", "é"}};
    for (const auto& c : cases) {
        paste(f().Edit6, c.pattern);
        paste(f().Edit7, c.unknown);
        paste(f().Edit8, c.excluded);
        f().Button5.Click();
        EXPECT_TRUE(memo5().empty()) << c.pattern << " " << c.unknown << " " << c.excluded;
    }
    EXPECT_TRUE(boxes().errors.empty());
    EXPECT_FALSE(state().running);
    // The same searches without the strange character find words.
    paste(f().Edit8, "");
    f().Button5.Click();
    EXPECT_EQ(memo5(), (Texts{"кот"_w, "ток"_w}));
}

TEST_F(SearchHandlersTest, ClipboardGetsEveryFinishedRunsWords) {
    f().CheckBox4.setChecked(true);
    f().Edit2.setText("ЛЕТО"_w);
    f().Button2.Click();
    EXPECT_EQ(ui::Application->ClipboardText(), "лето\r\nтело\r\n"_w);
}

// A click on "Стоп" posted before the run: the run's first pump delivers it.
TEST_F(SearchHandlersTest, StopEndsEachSearchIdleWithoutError) {
    f().CheckBox4.setChecked(true);
    f().StatusBar1.Panels(2).setText("-");

    f().Edit5.setText("о"_w);
    post_click(f().Button4);
    f().Button4.Click();
    expect_idle_after_stop(f().Button4, "Найти"_w);

    f().Edit6.setText("+++");
    // The field emptied meanwhile: the press still stops, and reports nothing.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [this] {
            f().Edit6.setText("");
            f().Button5.Click();
        },
        Qt::QueuedConnection);
    f().Button5.Click();
    expect_idle_after_stop(f().Button5, "Найти"_w);
    EXPECT_EQ(panel(2), "-");
}

}  // namespace
}  // namespace litomer::test
