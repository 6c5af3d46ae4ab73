// The error of the grammar dictionary: a file that is missing, unreadable,
// truncated or damaged. what() says which file and what is wrong, in English
// UTF-8 (the terminal and the window show it as it is).
#pragma once

#include <stdexcept>
#include <string>

namespace litomer::grammar {

class GrammarError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace litomer::grammar
