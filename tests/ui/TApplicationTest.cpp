#include "support/Cp1251Printer.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <stdexcept>

#include "support/BoxRecorder.h"
#include "text/Text.h"
#include "ui/TApplication.h"
#include "ui/TButton.h"
#include "ui/TForm.h"

namespace litomer::ui {
namespace {

using namespace litomer::literals;
using test::boxes;

TEST(TApplicationTest, DispatchShowsAnyExceptionInTheErrorBox) {
    Application->dispatch([] { throw EIniFileException("Unable to write to /x/y.INI"); });
    Application->dispatch([] { throw std::runtime_error("plain"); });
    Application->dispatch([] { throw 42; });
    bool ran = false;
    Application->dispatch([&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_EQ(boxes().errors,
              (std::vector<std::string>{"Unable to write to /x/y.INI", "plain", ""}));
    EXPECT_TRUE(boxes().messages.empty());
}

TEST(TApplicationTest, AClickWhoseHandlerThrowsEndsInTheErrorBox) {
    TForm form;
    TButton button;
    button.create(form, "Button");
    button.OnClick = [] { throw EConvertError("'x' is not a valid integer value"_w); };
    QTest::mouseClick(button.widget(), Qt::LeftButton);
    EXPECT_EQ(boxes().errors, (std::vector<std::string>{"'x' is not a valid integer value"_w}));
    // Click() called from code lets the error go to the caller.
    EXPECT_THROW(button.Click(), EConvertError);
}

TEST(TApplicationTest, ShowMessageGoesToTheHook) {
    Application->ShowMessage("База готова) неломай ее ^_^"_w);
    EXPECT_EQ(boxes().messages, (std::vector<std::string>{"База готова) неломай ее ^_^"_w}));
}

TEST(TApplicationTest, ProcessMessagesIsThrottledUnlessForced) {
    int delivered = 0;
    auto post = [&] { QTimer::singleShot(0, [&] { ++delivered; }); };

    post();
    Application->ForceNextPump();
    Application->ProcessMessages();
    EXPECT_EQ(delivered, 1);

    post();
    Application->ProcessMessages();  // right after a pump: only the clock is read
    EXPECT_EQ(delivered, 1);

    Application->ForceNextPump();
    Application->ProcessMessages();
    EXPECT_EQ(delivered, 2);

    post();
    QTest::qWait(0);
    const auto wait_until = std::chrono::steady_clock::now() + 2 * TApplication::kPumpInterval;
    while (std::chrono::steady_clock::now() < wait_until) {
    }
    Application->ProcessMessages();
    EXPECT_EQ(delivered, 3);
}

TEST(TApplicationTest, ClipboardKeepsWindows1251TextWithLineBreaks) {
    Application->setClipboardText("лето\r\nтело\r\n"_w);
    EXPECT_EQ(Application->ClipboardText(), "лето\r\nтело\r\n"_w);
}

}  // namespace
}  // namespace litomer::ui
