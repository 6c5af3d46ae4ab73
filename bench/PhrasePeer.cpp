/*
 * Prepares the two sides of a comparison of anagram programs: one function turns a dictionary into
 * the same word list in two encodings, the other turns printed answers into a set that no longer
 * depends on their order, case or repetition. The functions share no state. Both go through
 * Windows-1251, where a letter is one byte, so that letters can be tested and replaced byte by
 * byte.
 */
#include "bench/PhrasePeer.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "text/Text.h"

namespace litomer::bench {

size_t write_headwords(const std::string& dic, const std::string& cp1251_out,
                       const std::string& utf8_out) {
    std::ifstream in(dic, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + dic);
    std::ofstream cp(cp1251_out, std::ios::binary), utf(utf8_out, std::ios::binary);
    std::string line;
    std::getline(in, line);  // the number of entries
    size_t count = 0;
    while (std::getline(in, line)) {
        // Without a "/", find gives npos and substr keeps the whole line.
        std::string stem = line.substr(0, line.find('/'));
        while (!stem.empty() && (stem.back() == '\r' || stem.back() == ' ')) stem.pop_back();
        if (stem.empty()) continue;
        const std::string w = utf8_to_cp1251(stem);
        if (holds_no_cp1251_char(w)) continue;
        cp << w << '\n';
        utf << stem << '\n';
        ++count;
    }
    // Reaching the end sets eof and fail but not bad, so a normal end passes here.
    if (in.bad() || !cp || !utf) throw std::runtime_error("cannot write the headword lists");
    return count;
}

std::set<std::string> answer_set(const std::string& text, bool drop_yi) {
    const std::string yo = utf8_to_cp1251("ё"), e = utf8_to_cp1251("е"), yi = utf8_to_cp1251("й");
    std::set<std::string> answers;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::string cp = AnsiLowerCase(utf8_to_cp1251(line));
        std::replace(cp.begin(), cp.end(), yo[0], e[0]);
        if (drop_yi && cp.find(yi[0]) != std::string::npos) continue;
        std::vector<std::string> words;
        std::istringstream in(cp);
        for (std::string w; in >> w;) words.push_back(w);
        if (words.empty()) continue;
        // Sorting makes "кот а" and "а кот" one answer, "а кот".
        std::sort(words.begin(), words.end());
        std::string joined;
        for (const std::string& w : words) joined += (joined.empty() ? "" : " ") + w;
        answers.insert(cp1251_to_utf8(joined));
    }
    return answers;
}

}  // namespace litomer::bench
