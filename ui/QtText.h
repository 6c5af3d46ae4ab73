// The one place where Windows-1251 text meets Qt's Unicode strings.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace litomer::ui {

// Windows-1251 bytes as a QString; kNoCp1251Char shows as U+FFFD, the
// replacement character.
QString to_qstring(std::string_view cp1251);
// A QString as Windows-1251 bytes. Each character the code page lacks (an
// emoji, CJK, "é") becomes kNoCp1251Char: the text says it could not be read
// whole, and no word holding it is stored or found.
std::string from_qstring(const QString& text);

}  // namespace litomer::ui
