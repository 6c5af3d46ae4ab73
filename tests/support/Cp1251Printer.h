// Shows the program's Windows-1251 strings as readable UTF-8 in test failures.
// Include it first in a test file, before anything that includes GoogleTest:
// the printer must be declared before GoogleTest's headers use the generic one.
#pragma once

#include <ostream>
#include <string>

#include "text/Text.h"
#include "text/WordList.h"

namespace testing::internal {

template <typename T>
class UniversalPrinter;

template <>
class UniversalPrinter<std::string> {
  public:
    static void Print(const std::string& value, std::ostream* os) {
        *os << '"' << litomer::cp1251_to_utf8(value) << '"';
    }
};

template <>
class UniversalPrinter<litomer::literals::Cp1251Literal> {
  public:
    static void Print(const litomer::literals::Cp1251Literal& value, std::ostream* os) {
        *os << '"' << litomer::cp1251_to_utf8(value.view()) << '"';
    }
};

template <>
class UniversalPrinter<litomer::WordList> {
  public:
    static void Print(const litomer::WordList& value, std::ostream* os) {
        *os << '{';
        for (size_t i = 0; i < value.size(); ++i)
            *os << (i ? ", " : " ") << '"' << litomer::cp1251_to_utf8(value[i]) << '"';
        *os << " }";
    }
};

}  // namespace testing::internal

#include <gtest/gtest.h>
