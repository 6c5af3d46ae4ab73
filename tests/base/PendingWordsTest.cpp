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

// Words kept as places in the copy in memory. Catches places turned into
// text out of order or at the wrong place, a mark taken before the places
// became text that then drops too many or too few words, and words read
// while still kept as places (the copy they point into may be gone).
TEST(PendingWordsTest, PlacesBecomeTextInOrderAndMarksCountWordsAcrossBoth) {
    const std::vector<std::string> copy = {"P0", "P1", "P2", "P3", "P4"};
    const auto text_at = [&](uint32_t place) { return std::string_view(copy.at(place)); };
    PendingWords p;
    p.add("T0");
    p.add("T1");
    p.add_place(0);
    p.add_place(1);
    EXPECT_TRUE(p.has_places());
    EXPECT_THROW(p.add("T2"), std::logic_error);  // text only before places
    EXPECT_THROW(words_of(p), std::logic_error);
    const PendingWords::Mark mark = p.end();  // T0 T1 P0 P1
    p.add_place(2);

    // A drop that ends among the places, made before and after they became
    // text, leaves the same words.
    PendingWords q = p;
    p.drop_before(PendingWords::Mark{3});
    p.keep_text(text_at);
    EXPECT_EQ(words_of(p), (std::vector<std::string>{"P1", "P2"}));
    q.keep_text(text_at);
    q.drop_before(PendingWords::Mark{3});
    EXPECT_EQ(words_of(q), (std::vector<std::string>{"P1", "P2"}));

    // An older mark drops nothing more; a later one drops up to itself.
    q.drop_before(PendingWords::Mark{1});
    EXPECT_EQ(words_of(q), (std::vector<std::string>{"P1", "P2"}));
    q.add_place(3);
    q.drop_before(mark);
    EXPECT_TRUE(q.has_places());
    q.keep_text(text_at);
    EXPECT_EQ(words_of(q), (std::vector<std::string>{"P2", "P3"}));
    q.drop_before(q.end());
    EXPECT_TRUE(q.empty());
    EXPECT_THROW(q.drop_before(PendingWords::Mark{q.end().words + 1}), std::logic_error);
}
