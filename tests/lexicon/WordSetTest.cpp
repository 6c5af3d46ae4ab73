#include "lexicon/WordSet.h"

#include <gtest/gtest.h>

#include <string>

using namespace litomer::lexicon;

// Catches a doubled word, a lost word or a changed order, also while the
// table grows many times over and for words that are prefixes of others.
TEST(WordSetTest, KeepsEachWordOnceInFirstOrder) {
    WordSet set;
    EXPECT_TRUE(set.insert("кот"));
    EXPECT_TRUE(set.insert("ко"));
    EXPECT_TRUE(set.insert("кота"));
    EXPECT_FALSE(set.insert("кот"));
    EXPECT_TRUE(set.insert(""));
    EXPECT_FALSE(set.insert(""));
    EXPECT_EQ(set.text(), "кот\nко\nкота\n\n");
    EXPECT_EQ(set.size(), 4u);

    WordSet many;
    std::string want;
    for (int i = 0; i < 100000; ++i) {
        const std::string w = "w" + std::to_string(i);
        ASSERT_TRUE(many.insert(w));
        want += w + "\n";
    }
    for (int i = 0; i < 100000; i += 7) ASSERT_FALSE(many.insert("w" + std::to_string(i)));
    EXPECT_EQ(many.size(), 100000u);
    EXPECT_EQ(many.take_text().view(), want);
    EXPECT_EQ(many.size(), 0u);
    EXPECT_TRUE(many.insert("w1"));  // usable again after take_text
}

// Catches a text that cannot grow past what was reserved when that was a few
// megabytes: memory whose middle is marked for large pages is split in
// parts that mremap cannot move together (it fails with EFAULT), so growing
// must not rely on it.
TEST(WordSetTest, TextGrowsPastALargeReserve) {
    WordSet set;
    set.reserve(400000);  // room for about 4.8 MB of text, too little
    std::string want;
    for (int i = 0; i < 1200000; ++i) {
        const std::string w = "word-number-" + std::to_string(i);
        ASSERT_TRUE(set.insert(w));
        want += w + "\n";
    }
    EXPECT_GT(want.size(), size_t{16} << 20);
    EXPECT_EQ(set.size(), 1200000u);
    EXPECT_TRUE(set.take_text().view() == want);
}
