// GoogleTest main for the widget tests: one QApplication on the offscreen
// platform, the application object set up as the program does, and a box
// recorder so that no test waits on a modal box.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "support/BoxRecorder.h"
#include "text/Text.h"
#include "ui/TApplication.h"

namespace litomer::test {

namespace {
BoxRecorder recorder;

class ClearBoxes : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { recorder.clear(); }
};
}  // namespace

BoxRecorder& boxes() {
    return recorder;
}

}  // namespace litomer::test

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    litomer::ui::Application->Initialize();
    litomer::ui::Application->setTitle(litomer::utf8_to_cp1251("Литомер"));
    litomer::ui::Application->setBoxHook(&litomer::test::boxes());
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new litomer::test::ClearBoxes);
    return RUN_ALL_TESTS();
}
