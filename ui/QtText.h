// The one place where Windows-1251 text meets Qt's Unicode strings.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace litomer::ui {

// Windows-1251 bytes as a QString.
QString to_qstring(std::string_view cp1251);
// A QString as Windows-1251 bytes; characters the code page lacks become '?'.
std::string from_qstring(const QString& text);

}  // namespace litomer::ui
