#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "base/PendingWords.h"

using namespace litomer;

namespace {

std::vector<std::string> words_of(const PendingWords& p) {
    std::vector<std::string> out;
    p.for_each([&](std::string_view w) { out.emplace_back(w); });
    return out;
}

std::string word(int i) {
    return "W" + std::to_string(i) + std::string(static_cast<size_t>(i % 40), 'x');
}

}  // namespace

// Catches words lost, doubled or reordered across the chunks, a drop that
// takes words added after its mark (the write under way did not hold them),
// and a list that stays non-empty once every word is dropped.
TEST(PendingWordsTest, DropsExactlyTheWordsBeforeTheMarkAcrossChunks) {
    PendingWords p;
    EXPECT_TRUE(p.empty());
    p.drop_before(p.end());  // nothing to drop
    EXPECT_TRUE(p.empty());
    std::vector<std::string> all;
    // Well over a MiB: several chunks.
    for (int i = 0; i < 60000; ++i) {
        all.push_back(word(i));
        p.add(all.back());
    }
    EXPECT_EQ(words_of(p), all);
    const PendingWords::Mark mark = p.end();
    for (int i = 60000; i < 60010; ++i) {
        all.push_back(word(i));
        p.add(all.back());
    }
    p.drop_before(mark);
    EXPECT_EQ(words_of(p), std::vector<std::string>(all.begin() + 60000, all.end()));
    p.drop_before(p.end());
    EXPECT_TRUE(p.empty());
    p.add("A");
    EXPECT_EQ(words_of(p), std::vector<std::string>{"A"});
    p.clear();
    EXPECT_TRUE(p.empty());
}

// Catches a word longer than a chunk cut or lost, and a word with the
// separator in it taken (it would come back as two words).
TEST(PendingWordsTest, AWordLongerThanAChunkStaysWholeAndALineBreakIsRefused) {
    PendingWords p;
    EXPECT_THROW(p.add("a\nb"), std::logic_error);
    EXPECT_TRUE(p.empty());
    const std::string huge((size_t{1} << 20) + 5, 'y');
    p.add("a");
    p.add(huge);
    p.add("b");
    EXPECT_EQ(words_of(p), (std::vector<std::string>{"a", huge, "b"}));
}
