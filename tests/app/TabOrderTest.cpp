// Tab and Shift+Tab walk the whole window in the designed order.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <string>
#include <vector>

#include "app/TForm1.h"
#include "tests/app/Form1Fixture.h"

namespace litomer {
namespace {

// The control that has the focus: the focus widget or the named control
// around it (the edit inside a spin edit, the tab bar of the page control).
std::string focused_control() {
    QWidget* w = QApplication::focusWidget();
    while (w && (w->objectName().isEmpty() || w->objectName().startsWith("qt_"))) {
        w = w->parentWidget();
    }
    return w ? w->objectName().toStdString() : std::string("(none)");
}

std::vector<std::string> chain_for_page(const std::vector<std::string>& page) {
    std::vector<std::string> chain = {"Edit2", "Button2", "CheckBox5", "BitBtn7", "PageControl1"};
    chain.insert(chain.end(), page.begin(), page.end());
    for (const char* name :
         {"Button28",  "Edit1",   "Button3",   "Memo2",   "Button1",    "CheckBox6",
          "CheckBox7", "BitBtn4", "BitBtn5",   "Memo5",   "CheckBox4",  "BitBtn9",
          "Edit5",     "Button4", "CheckBox8", "BitBtn6", "Edit6",      "Button5",
          "CheckBox9", "BitBtn8", "Edit7",     "Edit8",   "CheckBox10", "Button6"}) {
        chain.push_back(name);
    }
    return chain;
}

class TabOrderTest : public ::testing::Test {
  protected:
    TForm1& shown_form() {
        TForm1& f = fixture_.start_program();
        // Tab inside the two editable memos is their own matter (they may
        // take it as text); here it must reach the window's chain.
        for (TMemo* m : {&f.Memo2, &f.Memo5}) {
            if (auto* edit = qobject_cast<QPlainTextEdit*>(m->widget())) {
                edit->setTabChangesFocus(true);
            }
        }
        f.Show();
        QApplication::setActiveWindow(f.widget());
        EXPECT_TRUE(QTest::qWaitForWindowActive(f.widget()));
        return f;
    }

    // Presses key n times from the first control and names each control
    // reached.
    static std::vector<std::string> walk(const std::string& from, Qt::Key key, size_t n) {
        std::vector<std::string> seen = {focused_control()};
        EXPECT_EQ(seen[0], from);
        for (size_t i = 0; i < n; ++i) {
            QWidget* w = QApplication::focusWidget();
            if (!w) break;
            const auto mods = key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier;
            QTest::keyClick(w, key, mods);
            seen.push_back(focused_control());
        }
        return seen;
    }

    test::Form1Fixture fixture_;
};

// Catches Tab going round inside one area (or inside the page control)
// instead of going on to the next area, on each page of the query.
TEST_F(TabOrderTest, TabAndShiftTabWalkTheWholeWindow) {
    const std::vector<std::pair<int, std::vector<std::string>>> pages = {
        {0, {"CheckBox1", "CSpinEdit6", "CSpinEdit7", "Button14", "Button15", "BitBtn3", "Memo1"}},
        {1,
         {"CheckBox2", "Edit3", "CSpinEdit10", "CSpinEdit11", "Button20", "Button21", "BitBtn2",
          "Memo3"}},
        {2,
         {"CheckBox3", "Edit4", "CSpinEdit12", "CSpinEdit13", "Button22", "Button23", "BitBtn1",
          "Memo4"}},
        {3, {"CheckBox13", "Edit9", "BitBtn11"}},
    };
    TForm1& f = shown_form();
    TTabSheet* sheets[] = {&f.TabSheet1, &f.TabSheet2, &f.TabSheet3, &f.TabSheet5};
    for (const auto& [index, page] : pages) {
        f.PageControl1.setActivePage(*sheets[index]);
        std::vector<std::string> chain = chain_for_page(page);

        // Forward, once round and back to the start.
        f.Edit2.SetFocus();
        std::vector<std::string> expected = chain;
        expected.push_back(chain.front());
        EXPECT_EQ(walk("Edit2", Qt::Key_Tab, chain.size()), expected) << "page " << index;

        // Backward from the start: the chain the other way round.
        f.Edit2.SetFocus();
        std::vector<std::string> back = {chain.front()};
        back.insert(back.end(), chain.rbegin(), chain.rend());
        EXPECT_EQ(walk("Edit2", Qt::Key_Backtab, chain.size()), back) << "page " << index;
    }
}

// Catches the grammar page's controls out of their order or out of the walk:
// its switch, the game rule, part of speech, case, number and its help.
TEST_F(TabOrderTest, GrammarPageWalksInItsOrder) {
    if (std::string(LITOMER_GRAMMAR_FILE).empty())
        GTEST_SKIP() << "no grammar dictionary in this build (run scripts/deps.sh)";
    fixture_.set_grammar_path(LITOMER_GRAMMAR_FILE);
    TForm1& f = shown_form();
    f.PageControl1.setActivePage(f.TabSheet4);
    const std::vector<std::string> chain = chain_for_page(
        {"CheckBox11", "CheckBox12", "ComboBox1", "ComboBox2", "ComboBox3", "BitBtn10"});
    f.Edit2.SetFocus();
    std::vector<std::string> expected = chain;
    expected.push_back(chain.front());
    EXPECT_EQ(walk("Edit2", Qt::Key_Tab, chain.size()), expected);
    f.Edit2.SetFocus();
    std::vector<std::string> back = {chain.front()};
    back.insert(back.end(), chain.rbegin(), chain.rend());
    EXPECT_EQ(walk("Edit2", Qt::Key_Backtab, chain.size()), back);
}

// Catches a disabled control (a run button during a run) stopping the walk
// or taking the focus.
TEST_F(TabOrderTest, DisabledControlsAreSkipped) {
    TForm1& f = shown_form();
    f.Button2.setEnabled(false);
    f.Edit2.SetFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(focused_control(), "CheckBox5");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focused_control(), "Edit2");
}

}  // namespace
}  // namespace litomer
