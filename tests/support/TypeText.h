// Types text into a widget key by key, Cyrillic included (QTest::keyClicks
// takes only Latin-1 characters).
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

namespace litomer::test {

inline void type_text(QWidget* w, const QString& text) {
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

inline void type_text(QWidget* w, const char* utf8) {
    type_text(w, QString::fromUtf8(utf8));
}

}  // namespace litomer::test
