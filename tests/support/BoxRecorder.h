// Records the message and error boxes instead of showing them. The test main
// installs one for every test and empties it before each test.
#pragma once

#include <string>
#include <vector>

#include "ui/TApplication.h"

namespace litomer::test {

class BoxRecorder : public ui::BoxHook {
  public:
    void message(const std::string& text) override { messages.push_back(text); }
    void error(const std::string& text) override { errors.push_back(text); }
    void clear() {
        messages.clear();
        errors.clear();
    }

    std::vector<std::string> messages;  // ShowMessage texts, in order
    std::vector<std::string> errors;    // ShowException texts, in order
};

// The recorder the test main installed.
BoxRecorder& boxes();

}  // namespace litomer::test
