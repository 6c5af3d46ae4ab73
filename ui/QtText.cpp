#include "ui/QtText.h"

#include "text/Text.h"

namespace litomer::ui {

QString to_qstring(std::string_view cp1251) {
    const std::string utf8 = cp1251_to_utf8(cp1251);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string from_qstring(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return utf8_to_cp1251(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
}

}  // namespace litomer::ui
