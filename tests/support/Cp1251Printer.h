// Shows Windows-1251 std::string values as UTF-8 in GoogleTest failure
// messages, so that a failing test on Russian text is readable. Include it
// before any other GoogleTest header.
#pragma once

#include <gtest/gtest-printers.h>

#include <ostream>
#include <string>

#include "text/Text.h"

namespace testing::internal {

template <>
class UniversalTersePrinter<std::string> {
  public:
    static void Print(const std::string& value, ::std::ostream* os) {
        *os << '"' << litomer::cp1251_to_utf8(value) << '"';
    }
};

}  // namespace testing::internal
