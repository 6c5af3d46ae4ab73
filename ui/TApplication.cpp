/*
 * Puts Qt's event loop, modal boxes and clipboard behind an interface of Windows-1251 strings. A
 * long run calls ProcessMessages freely, and clock_, last_pump_ and force_pump_ decide whether the
 * call does any work. Handlers given to Post or PostLater come back from the message loop through
 * dispatch, which turns an exception into an error box. The boxes go to hook_ when one is set and
 * to the screen otherwise.
 */
#include "ui/TApplication.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMetaObject>
#include <QPushButton>
#include <QScreen>
#include <QStyleFactory>
#include <QTimer>
#include <ctime>

#include "base/Check.h"
#include "text/Text.h"
#include "ui/QtText.h"
#include "ui/TControl.h"

namespace litomer::ui {

namespace {
// Built during static initialisation, before a QApplication exists, so Qt work has to wait for
// Initialize.
TApplication the_application;

// Puts a box in the middle of the primary screen.
void centre_on_screen(QMessageBox& box) {
    // The box needs its final size before its frame is centred.
    box.adjustSize();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect area = screen->availableGeometry();
        QRect frame = box.frameGeometry();
        frame.moveCenter(area.center());
        box.move(frame.topLeft());
    }
}

void show_box(QMessageBox::Icon icon, const std::string& title, const std::string& text) {
    QMessageBox box(icon, to_qstring(title), to_qstring(text), QMessageBox::Ok);
    // Otherwise Qt might take text with tags for rich text and not show it as written.
    box.setTextFormat(Qt::PlainText);
    centre_on_screen(box);
    box.exec();
}
}  // namespace

TApplication* const Application = &the_application;

void TApplication::Initialize() {
    // The classic look is the closest to the window's design.
    if (QStyle* style = QStyleFactory::create(QStringLiteral("Windows"))) {
        QApplication::setStyle(style);
    }
}

void TApplication::Run() {
    QApplication::exec();
}

void TApplication::setTitle(std::string title) {
    // Only the boxes carry the title: as the application's display name Qt
    // would append it to the window's own caption.
    title_ = std::move(title);
}

std::chrono::steady_clock::time_point TApplication::SystemClock() {
#if defined(CLOCK_MONOTONIC_COARSE)
    // The steady clock costs a few hundred nanoseconds on some virtual
    // machines: an import of a million words would spend a good part of its
    // time reading it. The coarse clock runs from the same start.
    timespec now{};
    if (::clock_gettime(CLOCK_MONOTONIC_COARSE, &now) == 0) {
        return std::chrono::steady_clock::time_point(
            std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec)));
    }
#endif
    return std::chrono::steady_clock::now();
}

bool TApplication::due_at(std::chrono::steady_clock::time_point now) const {
    // With the last pump at 100 ms, 104 is too early and 105 is due.
    return force_pump_ || now - last_pump_ >= kPumpInterval;
}

bool TApplication::PumpDue() const {
    return due_at(clock_());
}

void TApplication::ProcessMessages() {
    const auto now = clock_();
    if (!due_at(now)) return;
    // Both are set before events run. A handler that calls ProcessMessages itself then finds the
    // pump not yet due, and a ForceNextPump made by a handler isn't wiped out.
    force_pump_ = false;
    last_pump_ = now;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void TApplication::ShowMessage(const std::string& text) {
    if (hook_) {
        hook_->message(text);
        return;
    }
    show_box(QMessageBox::NoIcon, title_, text);
}

void TApplication::ShowException(const std::string& text) {
    if (hook_) {
        hook_->error(text);
        return;
    }
    show_box(QMessageBox::Critical, title_, text);
}

int TApplication::ShowQuestion(const std::string& text, const std::vector<std::string>& buttons,
                               int default_button) {
    // Stands before the hook so that both paths keep the same rule. An empty list of buttons has
    // no valid index.
    LITOMER_CHECK(default_button >= 0 && static_cast<size_t>(default_button) < buttons.size(),
                  "ShowQuestion: the default button must be one of the buttons");
    if (hook_) return hook_->question(text, buttons, default_button);
    QMessageBox box(QMessageBox::NoIcon, to_qstring(title_), to_qstring(text));
    box.setTextFormat(Qt::PlainText);
    std::vector<QPushButton*> made;
    for (const std::string& b : buttons)
        made.push_back(box.addButton(to_qstring(b), QMessageBox::AcceptRole));
    QPushButton* fallback = made[static_cast<size_t>(default_button)];
    box.setDefaultButton(fallback);
    // The buttons all have the accept role, so Escape has no reject button to find and needs one
    // named.
    box.setEscapeButton(fallback);
    centre_on_screen(box);
    box.exec();
    for (size_t i = 0; i < made.size(); ++i)
        if (box.clickedButton() == made[i]) return static_cast<int>(i);
    // Reached when the clicked button is none of those made here.
    return default_button;
}

void TApplication::Post(const TControl& context, std::function<void()> handler) {
    LITOMER_CHECK(context.widget() != nullptr, "Post needs a control with its widget");
    // The queued connection lets Post return before the handler runs, even on the same thread.
    // With the widget as context, Qt drops the call if the widget is destroyed first.
    QMetaObject::invokeMethod(
        context.widget(), [this, h = std::move(handler)] { dispatch(h); }, Qt::QueuedConnection);
}

void TApplication::PostLater(const TControl& context, std::chrono::milliseconds delay,
                             std::function<void()> handler) {
    LITOMER_CHECK(context.widget() != nullptr, "PostLater needs a control with its widget");
    QTimer::singleShot(delay, context.widget(), [this, h = std::move(handler)] { dispatch(h); });
}

void TApplication::setClipboardText(const std::string& text) {
    QGuiApplication::clipboard()->setText(to_qstring(text));
}

std::string TApplication::ClipboardText() const {
    return from_qstring(QGuiApplication::clipboard()->text());
}

void TApplication::dispatch(const std::function<void()>& handler) {
    // An empty function would throw when called and bring up an error box.
    if (!handler) return;
    try {
        handler();
    } catch (const Exception& e) {
        // The message goes to the box unconverted, while what() below is taken as UTF-8 and
        // converted first.
        ShowException(e.message());
    } catch (const std::exception& e) {
        ShowException(utf8_to_cp1251(e.what()));
    } catch (...) {
        // Something thrown that is no known exception has no text to show, so the box appears
        // empty.
        ShowException(std::string());
    }
}

}  // namespace litomer::ui
