// The drop-down list of fixed items.
#include "support/Cp1251Printer.h"

#include <gtest/gtest.h>
#include <QComboBox>

#include "support/BoxRecorder.h"
#include "text/Text.h"
#include "ui/TApplication.h"
#include "ui/TComboBox.h"
#include "ui/TForm.h"

namespace litomer::ui {
namespace {

using namespace litomer::literals;

// Catches items shown in the wrong code page, a change that does not run
// OnChange (or runs it twice), and setting the items counted as a change.
TEST(TComboBoxTest, ItemsAndChanges) {
    TForm form;
    TComboBox box;
    box.create(form, "Box");
    int changes = 0;
    box.OnChange = [&] { ++changes; };
    box.setItems({"любая"_w, "глагол"_w});
    auto* w = static_cast<QComboBox*>(box.widget());
    ASSERT_EQ(w->count(), 2);
    EXPECT_EQ(w->itemText(1).toStdString(), "глагол");
    EXPECT_FALSE(w->isEditable());
    EXPECT_EQ(box.ItemIndex(), 0);
    EXPECT_EQ(changes, 0);

    box.setItemIndex(1);  // by code: OnChange directly
    EXPECT_EQ(box.ItemIndex(), 1);
    EXPECT_EQ(changes, 1);
    box.setItemIndex(1);  // no change, no call
    EXPECT_EQ(changes, 1);
    w->setCurrentIndex(0);  // as the user picks: through the dispatcher
    EXPECT_EQ(box.ItemIndex(), 0);
    EXPECT_EQ(changes, 2);
    EXPECT_THROW(box.setItemIndex(2), std::logic_error);
    EXPECT_THROW(box.setItemIndex(-2), std::logic_error);
}

// Catches an exception of OnChange crossing the event loop when the user picks.
TEST(TComboBoxTest, AnErrorOfAUserChangeGoesToTheErrorBox) {
    test::boxes().clear();
    TForm form;
    TComboBox box;
    box.create(form, "Box");
    box.setItems({"a", "b"});
    box.OnChange = [] { throw Exception("сбой"_w); };
    static_cast<QComboBox*>(box.widget())->setCurrentIndex(1);
    EXPECT_EQ(test::boxes().errors.size(), 1u);
    test::boxes().clear();
}

}  // namespace
}  // namespace litomer::ui
