#include "support/Cp1251Printer.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTest>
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

// Catches an exception of a handler that escapes into Qt's event loop.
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

// Catches a click whose error is lost, and Click() from code that swallows it.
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

// Catches a message box that blocks a test instead of going to the recorder.
TEST(TApplicationTest, ShowMessageGoesToTheHook) {
    Application->ShowMessage("База готова) неломай ее ^_^"_w);
    EXPECT_EQ(boxes().messages, (std::vector<std::string>{"База готова) неломай ее ^_^"_w}));
}

// The pump's clock in the throttle test: time moves only when the test says.
std::chrono::steady_clock::time_point fake_now;
std::chrono::steady_clock::time_point fake_clock() {
    return fake_now;
}

// Catches a pump that processes events on every call (a search would spend its
// time in the event loop), one that never processes again once throttled (a
// stop click would never land), and a forced pump that waits for the clock.
TEST(TApplicationTest, ProcessMessagesIsThrottledUnlessForced) {
    using namespace std::chrono_literals;
    fake_now = std::chrono::steady_clock::time_point{} + 1h;
    Application->setClock(&fake_clock);
    struct RestoreClock {
        ~RestoreClock() { Application->setClock(nullptr); }
    } restore;

    // A queued call runs only when the event loop processes events.
    int delivered = 0;
    QObject receiver;
    auto post = [&] {
        QMetaObject::invokeMethod(
            &receiver, [&] { ++delivered; }, Qt::QueuedConnection);
    };

    post();
    Application->ForceNextPump();
    Application->ProcessMessages();
    EXPECT_EQ(delivered, 1);

    post();
    Application->ProcessMessages();  // no time has passed since the pump
    fake_now += TApplication::kPumpInterval - 1ms;
    Application->ProcessMessages();  // still inside the interval
    EXPECT_EQ(delivered, 1);

    fake_now += 1ms;  // the interval is over
    Application->ProcessMessages();
    EXPECT_EQ(delivered, 2);

    post();
    Application->ForceNextPump();  // forced: processes though no time passed
    Application->ProcessMessages();
    EXPECT_EQ(delivered, 3);

    post();
    Application->ProcessMessages();  // the force lasts one call only
    EXPECT_EQ(delivered, 3);
    fake_now += 10 * TApplication::kPumpInterval;
    Application->ProcessMessages();
    EXPECT_EQ(delivered, 4);
}

// Catches clipboard text that loses its Cyrillic letters or its CR LF breaks.
TEST(TApplicationTest, ClipboardKeepsWindows1251TextWithLineBreaks) {
    Application->setClipboardText("лето\r\nтело\r\n"_w);
    EXPECT_EQ(Application->ClipboardText(), "лето\r\nтело\r\n"_w);
}

}  // namespace
}  // namespace litomer::ui
