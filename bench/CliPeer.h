// litomer-cli as the benchmark runs it: a --batch process kept open, so that
// each search is timed from its line sent to its answer's end, the base
// already read; and the peers of the new searches.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace litomer::bench {

class CliBatch {
  public:
    // Starts exe --batch --base base.
    CliBatch(const std::string& exe, const std::string& base);
    ~CliBatch();
    CliBatch(const CliBatch&) = delete;
    CliBatch& operator=(const CliBatch&) = delete;

    // Sends one search line (UTF-8) and reads its answer up to the empty
    // line that ends it; returns the milliseconds between the two. words
    // gets the answer's lines (UTF-8), split after the time is taken. Raises std::runtime_error
    // when the process ends or fails to answer.
    double ask(const std::string& line, std::vector<std::string>& words);

  private:
    // Appends what the program wrote next to buffer_; false at its end.
    bool read_more();

    pid_t pid_ = -1;
    int to_ = -1;
    int from_ = -1;
    std::string buffer_;  // read from the program, not yet taken from pos_ on
    size_t pos_ = 0;
};

// grep -P: the words made only of letters, each at most as often as given
// (either case).
std::string from_letters_regex(const std::string& letters);

// The path of Debian's anagram generator `an`, or "" when it is not installed.
std::string an_program();

// Writes the Windows-1251 list at from as UTF-8 to to (an reads UTF-8).
void write_utf8_list(const std::string& from, const std::string& to);

}  // namespace litomer::bench
