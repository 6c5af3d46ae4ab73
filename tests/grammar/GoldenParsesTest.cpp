// The reader against az, the analyser shipped with the dictionary in the same
// npm package: the parses of 8,000 words (data/az-golden.tsv, made by
// make_golden.js) must be exactly the ones az gives, lemma and tag alike.
#include "../support/Cp1251Printer.h"

#include <gtest/gtest.h>

#include <map>

#include "GrammarTestSupport.h"

namespace litomer::grammar {
namespace {

TEST(GoldenParsesTest, EveryWordParsesAsAzParsesIt) {
    SKIP_WITHOUT_GRAMMAR();
    std::istringstream golden(test::read_bytes(LITOMER_GRAMMAR_TEST_DATA "/az-golden.tsv"));
    std::map<std::string, std::vector<std::string>> expected;
    for (std::string line; std::getline(golden, line);)
        expected[line.substr(0, line.find('\t'))].push_back(line);
    ASSERT_GT(expected.size(), 8000u);
    size_t mismatches = 0;
    for (auto& [word, lines] : expected) {
        std::sort(lines.begin(), lines.end());
        const auto got = test::parse_lines(test::real_dictionary(), word);
        if (got != lines && ++mismatches <= 10) {
            ADD_FAILURE() << word;
            EXPECT_EQ(got, lines);
        }
    }
    EXPECT_EQ(mismatches, 0u);
}

}  // namespace
}  // namespace litomer::grammar
