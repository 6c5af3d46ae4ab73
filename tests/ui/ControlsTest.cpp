// The smaller control kinds: check box, edit, status bar, label, form.
#include "support/Cp1251Printer.h"

#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include "support/BoxRecorder.h"
#include "support/TypeText.h"
#include "text/Text.h"
#include "ui/TCheckBox.h"
#include "ui/TEdit.h"
#include "ui/TForm.h"
#include "ui/TLabel.h"
#include "ui/TStatusBar.h"

namespace litomer::ui {
namespace {

using namespace litomer::literals;

// Catches a handler that misses a change made by code or by the mouse, or that runs when the state
// stays the same.
TEST(TCheckBoxTest, OnClickRunsWheneverCheckedChanges) {
    TForm form;
    TCheckBox box;
    box.create(form, "Box");
    box.setBounds(0, 0, 100, 17);
    int clicks = 0;
    box.OnClick = [&] { ++clicks; };

    box.setChecked(true);
    EXPECT_EQ(clicks, 1);
    box.setChecked(true);  // no change
    EXPECT_EQ(clicks, 1);
    // The point lies near the left edge at half the height of 17, so the click lands on the box
    // itself and unchecks it.
    QTest::mouseClick(box.widget(), Qt::LeftButton, {}, QPoint(6, 8));
    EXPECT_FALSE(box.Checked());
    EXPECT_EQ(clicks, 2);

    // From code an error goes to the caller; from the user to the error box.
    box.OnClick = [] { throw Exception("boom"); };
    // The state changes before the handler runs, so the box stays checked although the call
    // throws. The click below then unchecks it, which raises the one error expected in the
    // recorder.
    EXPECT_THROW(box.setChecked(true), Exception);
    EXPECT_TRUE(box.Checked());
    QTest::mouseClick(box.widget(), Qt::LeftButton, {}, QPoint(6, 8));
    EXPECT_EQ(test::boxes().errors, (std::vector<std::string>{"boom"}));
}

class TEditTest : public testing::Test {
  protected:
    void SetUp() override {
        edit.create(form, "Edit");
        edit.setBounds(0, 0, 150, 24);
        edit.setText("");
    }
    // Declared before edit, so it is built first and destroyed after the field that is created on
    // it.
    TForm form;
    TEdit edit;
};

// Catches a key press reported after the field took it, or an Enter that is not reported. Each
// letter arrives as one Windows-1251 byte, and Enter as '\r', which does not enter the text.
TEST_F(TEditTest, KeyPressSeesEveryCharacterBeforeTheFieldTakesIt) {
    std::string seen;
    std::string text_at_enter;
    edit.OnKeyPress = [&](char& key) {
        seen += key;
        if (key == '\r') text_at_enter = edit.Text();
    };
    test::type_text(edit.widget(), "ая");
    QTest::keyClick(edit.widget(), Qt::Key_Return);
    EXPECT_EQ(seen, "ая\r"_w);
    EXPECT_EQ(text_at_enter, "ая"_w);
    EXPECT_EQ(edit.Text(), "ая"_w);
}

// Catches a character Windows-1251 lacks read from the field as a plain "?".
TEST_F(TEditTest, ACharacterTheCodePageLacksIsReadAsTheMark) {
    // Sets the text on the Qt widget directly, because a Windows-1251 string passed to setText
    // could not carry the "é".
    auto* line = static_cast<QLineEdit*>(edit.widget());
    line->setText(QString::fromUtf8("café"));
    EXPECT_EQ(edit.Text(), "caf" + std::string(1, kNoCp1251Char));
    edit.setText(edit.Text());  // written back, it shows the replacement character
    EXPECT_EQ(line->text(), QString::fromUtf8("caf\uFFFD"));
    EXPECT_EQ(edit.Text(), "caf" + std::string(1, kNoCp1251Char));
}

// Catches a handler's change to key that the field ignores. Zero drops the character and another
// value replaces it: of "xaq" the x is dropped, a becomes b and q passes, giving "bq".
TEST_F(TEditTest, KeyPressCanRefuseOrReplaceACharacter) {
    edit.OnKeyPress = [](char& key) {
        if (key == 'x') key = 0;
        if (key == 'a') key = 'b';
    };
    QTest::keyClicks(edit.widget(), "xaq");
    EXPECT_EQ(edit.Text(), "bq");
}

// Catches a limit that typing can exceed: "+" fills the single place, so "." is refused.
TEST_F(TEditTest, MaxLengthRefusesASecondCharacter) {
    edit.setMaxLength(1);
    QTest::keyClicks(edit.widget(), "+.");
    EXPECT_EQ(edit.Text(), "+");
}

// Catches a handler that runs too early: the field's own double-click selects just the word under
// the mouse, which would then replace the handler's selection of both words.
TEST_F(TEditTest, DoubleClickHandlerRunsAfterTheFieldsOwn) {
    edit.setText("два слова"_w);
    edit.OnDblClick = [&] { edit.SelectAll(); };
    QTest::mouseDClick(edit.widget(), Qt::LeftButton, {}, QPoint(5, 12));
    EXPECT_EQ(static_cast<QLineEdit*>(edit.widget())->selectedText(),
              QString::fromUtf8("два слова"));
}

// Catches a text that lands in the wrong panel. Panels are numbered from 0 in the order added, and
// setting panel 0 leaves panel 1 as it was.
TEST(TStatusBarTest, PanelsKeepTheirTexts) {
    TForm form;
    TStatusBar bar;
    bar.create(form, "Bar");
    bar.addPanel(90, "");
    bar.addPanel(120, "-----");
    bar.Panels(0).setText("База: 4"_w);
    EXPECT_EQ(bar.PanelCount(), 2);
    EXPECT_EQ(bar.Panels(0).Text(), "База: 4"_w);
    EXPECT_EQ(bar.Panels(1).Text(), "-----");
    EXPECT_EQ(bar.Panels(1).Width(), 120);
}

// Catches a label that shrinks to a short caption or cuts off a long one. The width from setBounds
// is the lower limit: "x" leaves it at 200, a hundred letters W push it beyond.
TEST(TLabelTest, GrowsToItsTextButNotBelowItsDesignSize) {
    TForm form;
    TLabel label;
    label.create(form, "Label");
    label.setBounds(1, 2, 200, 13);
    label.setCaption("x");
    EXPECT_EQ(label.Width(), 200);
    label.setCaption(std::string(100, 'W'));
    EXPECT_GT(label.Width(), 200);
    EXPECT_EQ(label.Caption(), std::string(100, 'W'));
}

}  // namespace
}  // namespace litomer::ui
