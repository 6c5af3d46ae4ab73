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
    // Records the question and answers with the next of answers, or with
    // the default button (a reflexive Return) when none is left.
    int question(const std::string& text, const std::vector<std::string>& buttons,
                 int default_button) override {
        questions.push_back(text);
        question_buttons.push_back(buttons);
        question_defaults.push_back(default_button);
        if (answers.empty()) return default_button;
        const int answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    }
    void clear() {
        messages.clear();
        errors.clear();
        questions.clear();
        question_buttons.clear();
        question_defaults.clear();
        answers.clear();
    }

    std::vector<std::string> messages;                       // ShowMessage texts, in order
    std::vector<std::string> errors;                         // ShowException texts, in order
    std::vector<std::string> questions;                      // ShowQuestion texts, in order
    std::vector<std::vector<std::string>> question_buttons;  // their buttons
    std::vector<int> question_defaults;                      // their default buttons
    std::vector<int> answers;  // the buttons to choose, in order (then the default)
};

// The recorder the test main installed.
BoxRecorder& boxes();

}  // namespace litomer::test
