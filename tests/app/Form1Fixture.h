// A TForm1 on a word base in a temporary folder.
#pragma once

#include <QDir>
#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <string>

#include "app/AppState.h"
#include "app/TForm1.h"

namespace litomer::test {

class Form1Fixture {
  public:
    Form1Fixture() : path_(QDir(dir_.path()).filePath("litomer.INI").toStdString()) {}

    const std::string& base_path() const { return path_; }
    std::string folder() const { return dir_.path().toStdString(); }

    // Starts the program on the base path: shared state, then the window
    // (which runs its start-up). A previous window goes first.
    TForm1& start_program() {
        form_.reset();
        state_.reset();
        state_ = std::make_unique<AppState>(path_);
        state_->grammar_path = grammar_path_;
        // What the machine has installed plays no part in a test.
        state_->find_russian_dictionary = [d = dictionary] { return d; };
        form_ = std::make_unique<TForm1>(*state_);
        return *form_;
    }
    // As start_program, on another path.
    TForm1& start_program_at(const std::string& path) {
        path_ = path;
        return start_program();
    }

    // The grammar file the next start gives the window ("": none).
    void set_grammar_path(std::string path) { grammar_path_ = std::move(path); }

    TForm1& form() { return *form_; }
    AppState& state() { return *state_; }
    // Closes the window and lets the program's state go.
    void end_program() {
        form_.reset();
        state_.reset();
    }

    // The Russian dictionary the program finds (none unless a test sets it).
    std::optional<lexicon::DictionaryFiles> dictionary;

  private:
    QTemporaryDir dir_;
    std::string path_;
    std::string grammar_path_;
    std::unique_ptr<AppState> state_;
    std::unique_ptr<TForm1> form_;
};

}  // namespace litomer::test
