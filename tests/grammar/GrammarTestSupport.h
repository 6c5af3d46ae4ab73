// What the grammar tests share: the real grammar file of the build, its bytes,
// and a word's parses as the lines litomer-cli and the golden file print.
#pragma once

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "grammar/Dictionary.h"
#include "text/Text.h"

namespace litomer::grammar::test {

// The grammar file the build made ("" when the build had no dictionary).
inline std::string grammar_file() {
    return LITOMER_GRAMMAR_FILE;
}

// Skips the test when the build made no grammar file.
#define SKIP_WITHOUT_GRAMMAR()                                                           \
    do {                                                                                 \
        if (::litomer::grammar::test::grammar_file().empty())                            \
            GTEST_SKIP() << "no grammar dictionary in this build (run scripts/deps.sh)"; \
    } while (0)

inline std::string read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Sets the checksum that fits the bytes of a grammar file, so that a change
// made on purpose reaches the checks and lookups behind the checksum.
inline void reseal(std::string& bytes) {
    const uint32_t sum = grammar_checksum(std::string_view(bytes).substr(16));
    std::memcpy(bytes.data() + 12, &sum, 4);
}

// The dictionary of the build, opened once for the whole test program.
inline const Dictionary& real_dictionary() {
    static const Dictionary d = Dictionary::open(grammar_file());
    return d;
}

// The parses of a UTF-8 word as sorted UTF-8 lines word<TAB>lemma<TAB>grammemes,
// or the one line word<TAB>- when it has none.
inline std::vector<std::string> parse_lines(const Dictionary& d, const std::string& utf8_word) {
    std::vector<std::string> lines;
    for (const Parse& p : d.parses(utf8_to_cp1251(utf8_word)))
        lines.push_back(utf8_word + "\t" + cp1251_to_utf8(p.lemma) + "\t" +
                        std::string(d.tag_text(p.tag)));
    if (lines.empty()) lines.push_back(utf8_word + "\t-");
    std::sort(lines.begin(), lines.end());
    return lines;
}

}  // namespace litomer::grammar::test
