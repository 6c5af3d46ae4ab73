#include "support/Cp1251Printer.h"

#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <memory>

#include "ui/TCSpinEdit.h"
#include "ui/TForm.h"

namespace litomer::ui {
namespace {

class TCSpinEditTest : public testing::Test {
  protected:
    void SetUp() override {
        spin.create(form, "Spin");
        spin.setMinValue(1);
        spin.setMaxValue(11);
        spin.setValue(1);
        spin.OnChange = [this] { ++changes; };
    }
    QLineEdit* line_edit() { return spin.widget()->findChild<QLineEdit*>(); }

    TForm form;
    TCSpinEdit spin;
    int changes = 0;
};

// Catches a field with no number in it that reads as 0 instead of the minimum.
TEST_F(TCSpinEditTest, ValueReadsTheTextOrMinValueWhenNoNumber) {
    struct Case {
        const char* text;
        int value;
    } cases[] = {{"7", 7}, {"0", 0}, {"500", 500}, {"", 1}, {"-", 1}, {"+", 1}, {"-3", -3}};
    for (const Case& c : cases) {
        spin.setText(c.text);
        EXPECT_EQ(spin.Value(), c.value) << "text '" << c.text << "'";
    }
}

// Catches a value set beyond the range, and a clamp where min equals max (no
// range at all).
TEST_F(TCSpinEditTest, SetValueClampsUnlessMinEqualsMax) {
    spin.setValue(20);
    EXPECT_EQ(spin.Text(), "11");
    spin.setValue(-4);
    EXPECT_EQ(spin.Text(), "1");
    spin.setMinValue(0);
    spin.setMaxValue(0);
    spin.setValue(42);
    EXPECT_EQ(spin.Value(), 42);
}

// Catches a range change that moves the value or raises OnChange.
TEST_F(TCSpinEditTest, SettingTheRangeLeavesTheValueAlone) {
    spin.setValue(9);
    changes = 0;
    spin.setMaxValue(5);
    spin.setMinValue(7);
    EXPECT_EQ(spin.Value(), 9);
    EXPECT_EQ(changes, 0);
}

// Catches arrows that step past the range or raise OnChange for no change.
TEST_F(TCSpinEditTest, ArrowsStepWithinTheRangeAndRaiseOnChange) {
    spin.setValue(10);
    changes = 0;
    QTest::keyClick(spin.widget(), Qt::Key_Up);
    EXPECT_EQ(spin.Value(), 11);
    QTest::keyClick(spin.widget(), Qt::Key_Up);
    EXPECT_EQ(spin.Value(), 11);
    EXPECT_EQ(changes, 1);  // the second press changed nothing
    spin.setValue(2);
    QTest::keyClick(spin.widget(), Qt::Key_Down);
    QTest::keyClick(spin.widget(), Qt::Key_Down);
    EXPECT_EQ(spin.Value(), 1);
    // From a text beyond the range the arrow brings it back into the range.
    spin.setText("50");
    QTest::keyClick(spin.widget(), Qt::Key_Down);
    EXPECT_EQ(spin.Value(), 11);
}

// Catches a letter typed into the field, or typed text clamped at once.
TEST_F(TCSpinEditTest, TypingChangesTheTextDigitsOnly) {
    line_edit()->clear();
    changes = 0;
    QTest::keyClicks(spin.widget(), "1x5");
    EXPECT_EQ(spin.Text(), "15");
    EXPECT_EQ(spin.Value(), 15);  // typed text is not clamped
    EXPECT_EQ(changes, 2);
}

// Catches OnChange raised when the shown text stays the same.
TEST_F(TCSpinEditTest, SetValueRaisesOnChangeOnlyWhenTheTextChanges) {
    spin.setValue(3);
    EXPECT_EQ(changes, 1);
    spin.setValue(3);
    EXPECT_EQ(changes, 1);
    spin.setValue(99);  // clamped to 11
    spin.setValue(12);  // clamped to 11 again: no change
    EXPECT_EQ(changes, 2);
}

}  // namespace
}  // namespace litomer::ui
