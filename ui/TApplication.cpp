#include "ui/TApplication.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QStyleFactory>
#include <ctime>

#include "text/Text.h"
#include "ui/QtText.h"

namespace litomer::ui {

namespace {
TApplication the_application;

// Puts a box in the middle of the primary screen.
void centre_on_screen(QMessageBox& box) {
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

void TApplication::ProcessMessages() {
    const auto now = clock_();
    if (!force_pump_ && now - last_pump_ < kPumpInterval) return;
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

void TApplication::setClipboardText(const std::string& text) {
    QGuiApplication::clipboard()->setText(to_qstring(text));
}

std::string TApplication::ClipboardText() const {
    return from_qstring(QGuiApplication::clipboard()->text());
}

void TApplication::dispatch(const std::function<void()>& handler) {
    if (!handler) return;
    try {
        handler();
    } catch (const Exception& e) {
        ShowException(e.message());
    } catch (const std::exception& e) {
        ShowException(utf8_to_cp1251(e.what()));
    } catch (...) {
        ShowException(std::string());
    }
}

}  // namespace litomer::ui
