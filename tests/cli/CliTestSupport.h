// What the command-line tests share: the program run in process on text
// streams, and word bases to run it on.
#pragma once

#include "tests/support/Cp1251Printer.h"  // first: before GoogleTest

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "base/IniFile.h"
#include "base/WordBase.h"
#include "base/WriteBatch.h"
#include "cli/CliMain.h"
#include "cli/CliRunContext.h"
#include "tests/base/TempDir.h"
#include "text/Text.h"

namespace litomer::test {

struct CliRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs litomer-cli with args (UTF-8) and in as its standard input.
inline CliRun run_cli_in_process(const std::vector<std::string>& args, const std::string& in = "",
                                 const std::string& exe = "/nonexistent/litomer-cli") {
    cli::clear_stop();
    std::istringstream input(in);
    std::ostringstream out, err;
    CliRun r;
    r.status = cli::run_cli(args, exe, {input, out, err, false});
    r.out = out.str();
    r.err = err.str();
    return r;
}

// The lines of text, without the line breaks.
inline std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The words in the base at path, as litomer-cli stats counts them; -1 when
// it gives no count.
inline long long words_in_base(const std::string& path) {
    const CliRun stats = run_cli_in_process({"stats", "--base", path});
    const std::string head = "words: ";
    if (stats.out.rfind(head, 0) != 0) return -1;
    return std::stoll(stats.out.substr(head.size()));
}

// The number a failed import gives of the words of the list that reached
// the file ("...; the import stopped there: N words of the list..."), or -1
// when the message tells none.
inline long long words_told_written(const std::string& message) {
    const std::string stopped = "; the import stopped there: ";
    const size_t at = message.find(stopped);
    if (at == std::string::npos) return -1;
    const size_t from = at + stopped.size();
    const std::string number = message.substr(from, message.find(' ', from) - from);
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) return -1;
    return std::stoll(number);
}

// A base of made-up words over a few letters (so that anagrams, shared
// letters and ё/е pairs are plentiful), written with add_word as the window
// writes it.
inline void write_made_up_base(const std::string& path, int words, unsigned seed) {
    const std::string letters = utf8_to_cp1251("аекотрлиснёь");
    std::mt19937 gen(seed);
    std::uniform_int_distribution<int> length(1, 9),
        letter(0, static_cast<int>(letters.size()) - 1);
    IniFile ini(path);
    WordBase base(ini);
    WriteBatch batch(base, std::chrono::seconds(10));
    for (int i = 0; i < words; ++i) {
        std::string w;
        for (int n = length(gen); n > 0; --n) w += letters[static_cast<size_t>(letter(gen))];
        base.add_word(w);
    }
    batch.close();
}

}  // namespace litomer::test
