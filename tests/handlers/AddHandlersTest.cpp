#include "support/Cp1251Printer.h"
// (the printer comes before the rest of GoogleTest)
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>

#include "support/TypeText.h"

#include "tests/handlers/HandlerFixture.h"

namespace litomer::test {
namespace {

using namespace litomer::literals;

class AddHandlersTest : public HandlerFixture {};

// Catches a word-field add with the wrong indicator or error panel, a word with
// "|" or "=" stored, or auto-clear acting while unticked.
TEST_F(AddHandlersTest, WordFieldOutcomes) {
    struct Case {
        const char* typed;
        const char* indicator;
        bool error;
    } cases[] = {
        {"", "чо добавлять", true},  {"   ", "чо добавлять", true}, {"пРиМер", "есть уже", false},
        {" Кот ", "добавил", false}, {"кот", "есть уже", false},    {"ко|т", "ашипка", false},
        {"к=от", "ашипка", false},
    };
    for (const auto& c : cases) {
        f().StatusBar1.Panels(2).setText("-");
        f().Edit1.setText(utf8_to_cp1251(c.typed));
        f().Button3.Click();
        EXPECT_TRUE(f().Label4.Visible());
        EXPECT_EQ(f().Label4.Caption(), utf8_to_cp1251(c.indicator)) << c.typed;
        EXPECT_EQ(panel(2), c.error ? "Ошибка(4)"_w : "-"_w) << c.typed;
        EXPECT_EQ(f().Edit1.Text(), utf8_to_cp1251(c.typed)) << "kept without auto-clear";
    }
    const std::string base = read_file(base_path());
    EXPECT_NE(base.find("КОТ=КОТ\r\n"_w), std::string::npos);
    EXPECT_EQ(base.find("|Т"_w), std::string::npos);
    f().CheckBox6.setChecked(true);
    f().Edit1.setText("");
    f().Button3.Click();
    f().Edit1.setText("ток"_w);
    f().Button3.Click();
    EXPECT_EQ(f().Label4.Caption(), "добавил"_w);
    EXPECT_EQ(f().Edit1.Text(), "");
}

// Catches words stored with a "?" in place of a character Windows-1251 lacks
// ("CAF?"), and words that break the file read back ("[[", a line break).
TEST_F(AddHandlersTest, WordsTheBaseCannotHoldAreRefused) {
    auto* edit = static_cast<QLineEdit*>(f().Edit1.widget());
    const std::string before = read_file(base_path());
    for (const char* typed : {"café", "日本", "кот😀", "[[", ";", "ко\x7Fт", "нью йорк"}) {
        edit->setText(QString::fromUtf8(typed));  // as pasted
        f().Button3.Click();
        EXPECT_EQ(f().Label4.Caption(), "ашипка"_w) << typed;
    }
    f().Edit1.setText(std::string(WordBase::kMaxWordLength + 1, '\xE0'));
    f().Button3.Click();
    EXPECT_EQ(f().Label4.Caption(), "ашипка"_w) << "too long";
    EXPECT_EQ(read_file(base_path()), before);

    // The list: refused lines count as not added.
    auto* memo = static_cast<QPlainTextEdit*>(f().Memo2.widget());
    f().Memo2.Clear();
    memo->setFocus();
    for (const char* line : {"кит", "café", "[[", "日", "сом"}) {
        test::type_text(memo, line);
        QTest::keyClick(memo, Qt::Key_Return);
    }
    f().Button1.Click();
    EXPECT_EQ(f().Label10.Caption(), "добавил(2) есть уже(3)"_w);
    const std::string after = read_file(base_path());
    EXPECT_NE(after.find("ИКТ=КИТ"_w), std::string::npos);
    EXPECT_EQ(after.find("CAF"), std::string::npos);
    EXPECT_EQ(after.find("[["), std::string::npos);
}

// Catches an add that waits for as long as another program holds the lock of
// the base's folder (the window froze), or fails without saying why: after
// a bounded wait the error box says the base is busy, and nothing is lost.
TEST_F(AddHandlersTest, ABusyBaseFailsTheAddSayingSo) {
    state().ini.set_lock_wait(std::chrono::milliseconds(30));
    const std::string before = read_file(base_path());
    const int held = ::open(folder().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    f().Edit1.setText("кот"_w);
    ui::Application->dispatch([this] { f().Button3.Click(); });  // as a real click runs
    ::close(held);
    EXPECT_EQ(boxes().errors,
              Texts{"Unable to write to " + base_path() +
                    ": the word base is busy (another program holds the lock of its folder); "
                    "try again later"});
    EXPECT_EQ(read_file(base_path()), before);
    f().Button3.Click();
    EXPECT_EQ(f().Label4.Caption(), "добавил"_w) << "the word goes in once the lock is free";
}

// Catches a list add that miscounts added and present words, or returns before
// the file holds them.
TEST_F(AddHandlersTest, ListAddCountsAddedAndPresentAndWritesTheFile) {
    // The design list on a fresh base: "Пример" is a seed word.
    f().Button1.Click();
    EXPECT_TRUE(f().Label10.Visible());
    EXPECT_EQ(f().Label10.Caption(), "добавил(7) есть уже(1)"_w);
    EXPECT_EQ(f().Label10.Tag(), 7);
    EXPECT_NE(read_file(base_path()).find("ТУТ"_w), std::string::npos)
        << "the file is complete when the handler returns";
    f().Button1.Click();
    EXPECT_EQ(f().Label10.Caption(), "добавил(0) есть уже(8)"_w);
}

// Catches blank lines stored as empty words, and an empty list not refused.
TEST_F(AddHandlersTest, ListAddSkipsBlankLinesAndRefusesAnEmptyList) {
    f().Memo2.setText("слон\r\n\r\n   \r\nмышь\r\n"_w);
    f().Button1.Click();
    EXPECT_EQ(f().Label10.Caption(), "добавил(2) есть уже(2)"_w);
    EXPECT_EQ(read_file(base_path()).find("[0_0]\r\n=\r\n"), std::string::npos);

    f().CheckBox7.setChecked(true);
    f().Memo2.setText("");
    f().Button1.Click();
    EXPECT_EQ(f().Label10.Caption(), "чо добавлять)"_w);
    EXPECT_EQ(panel(2), "Ошибка(4)"_w);
}

// Catches a long typed line split into words where the field wraps it.
TEST_F(AddHandlersTest, ListLinesAreTheTypedLinesWhateverTheWrap) {
    // One typed line far wider than the field: one word, however it wraps.
    const std::string longword(60, static_cast<char>(0xC0));
    f().Memo2.setText(longword + "\r\nслово"_w);
    f().Button1.Click();
    EXPECT_EQ(f().Label10.Caption(), "добавил(2) есть уже(0)"_w);
    EXPECT_NE(read_file(base_path()).find("60_0"), std::string::npos);
}

// Catches a long list cut short or not all written to the file.
TEST_F(AddHandlersTest, LongListIsAddedWholeAndWritten) {
    std::string text;
    for (int i = 0; i < 3000; ++i) text += "слово"_w + IntToStr(i) + "\r\n";
    f().Memo2.setText(text);
    f().Button1.Click();
    EXPECT_EQ(f().Label10.Caption(), "добавил(3000) есть уже(0)"_w);
    EXPECT_NE(read_file(base_path()).find("СЛОВО2999"_w), std::string::npos);
}

// Catches a Tab typed into the word list or the result list ("один\t" would be
// added as a word) instead of moving the focus on.
TEST_F(AddHandlersTest, TabInTheListsMovesTheFocusAndAddsNoTab) {
    f().Show();
    QApplication::setActiveWindow(f().widget());
    for (ui::TMemo* memo : {&f().Memo2, &f().Memo5}) {
        SCOPED_TRACE(memo->Name());
        memo->setText("один"_w);
        QCoreApplication::processEvents();
        memo->SetFocus();
        QTest::keyClick(memo->widget(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(memo->widget(), Qt::Key_Tab);
        EXPECT_NE(QApplication::focusWidget(), memo->widget());
        memo->SetFocus();
        QTest::keyClick(memo->widget(), Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_NE(QApplication::focusWidget(), memo->widget());
        EXPECT_EQ(memo->Lines(), Texts{"один"_w});
    }
    f().Button1.Click();
    EXPECT_EQ(f().Label10.Caption(), "добавил(1) есть уже(0)"_w);
    EXPECT_NE(read_file(base_path()).find("=ОДИН\r\n"_w), std::string::npos);
}

}  // namespace
}  // namespace litomer::test
