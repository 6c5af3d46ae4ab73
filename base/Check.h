// Checks of a contract stated in a header, kept in every build: a broken one
// is a programming error and raises std::logic_error.
#pragma once

#include <stdexcept>

#define LITOMER_CHECK(condition, what)                                        \
    do {                                                                      \
        if (__builtin_expect(!(condition), 0)) ::litomer::check_failed(what); \
    } while (0)

namespace litomer {

[[noreturn]] inline void check_failed(const char* what) {
    throw std::logic_error(what);
}

}  // namespace litomer
