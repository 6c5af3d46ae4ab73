// The word base the program works on: its file, its words, and the longest
// word length as the window's start-up works it out.
#pragma once

#include <string>

#include "base/IniFile.h"
#include "base/WordBase.h"

namespace litomer::cli {

class OpenBase {
  public:
    // Records the path; reads nothing yet.
    explicit OpenBase(std::string path) : ini_(std::move(path)), base_(ini_) {}
    // The same through fs (a test's faults).
    OpenBase(std::string path, FileSystem& fs) : ini_(std::move(path), fs), base_(ini_) {}
    OpenBase(const OpenBase&) = delete;
    OpenBase& operator=(const OpenBase&) = delete;

    const std::string& path() const { return ini_.path(); }
    IniFile& ini() { return ini_; }
    // The word base as it is, without a check of the file.
    const WordBase& word_base() const { return base_; }
    // The word base, with its longest word length set as the window sets it
    // at start-up (the largest number before "_" in a section name), the
    // first time it is asked for. Raises CliError "no word base at <path>"
    // when no file is there.
    WordBase& words();
    // As words(), for adding: a missing file is no error (the first word
    // written creates it, in a folder made for it when missing).
    WordBase& words_to_add();

  private:
    void set_longest();

    IniFile ini_;
    WordBase base_;
    bool longest_known_ = false;
};

}  // namespace litomer::cli
