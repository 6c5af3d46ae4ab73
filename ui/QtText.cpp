/*
 * Converts both ways by way of UTF-8, with kNoCp1251Char standing for a character that the code
 * page lacks.
 */
#include "ui/QtText.h"

#include "text/Text.h"

namespace litomer::ui {

QString to_qstring(std::string_view cp1251) {
    const std::string utf8 = cp1251_to_utf8(cp1251);
    QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    if (holds_no_cp1251_char(cp1251)) {
        // The mark is whatever kNoCp1251Char converts to, worked out once; text without that byte
        // skips the replacement.
        static const QString mark = QString::fromUtf8(cp1251_to_utf8({&kNoCp1251Char, 1}));
        text.replace(mark, QString(QChar::ReplacementCharacter));
    }
    return text;
}

std::string from_qstring(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    std::string out;
    out.reserve(static_cast<size_t>(utf8.size()));
    utf8_to_cp1251(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())), out,
                   kNoCp1251Char);
    return out;
}

}  // namespace litomer::ui
