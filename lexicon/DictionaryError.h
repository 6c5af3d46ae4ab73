// The error a hunspell dictionary raises when it cannot be read or when it
// uses a feature this reader does not expand.
#pragma once

#include <string>

#include "text/Text.h"

namespace litomer::lexicon {

// what() is the message as UTF-8 (file names included as they are); the
// message() of the base class is the same text in Windows-1251.
class DictionaryError : public Exception {
  public:
    explicit DictionaryError(const std::string& message_utf8)
        : Exception(utf8_to_cp1251(message_utf8)), utf8_(message_utf8) {}
    const char* what() const noexcept override { return utf8_.c_str(); }

  private:
    std::string utf8_;
};

}  // namespace litomer::lexicon
