#include "text/WordList.h"

#include "tests/support/Cp1251Printer.h"
// (the printer comes before the rest of GoogleTest)
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

using namespace litomer;
using namespace litomer::literals;

namespace {

// A word of random length (empty ones too) of random bytes, line breaks and
// zero bytes among them.
std::string random_word(std::mt19937& rng) {
    std::string w(rng() % 12, '\0');
    for (char& c : w) c = static_cast<char>(rng() % 256);
    return w;
}

}  // namespace

// Catches words that come back with other bytes or borders after the list
// grew, dropped words, kept words or appended ranges: every change is made to
// the list and to a vector of strings alike, and the two are compared after
// each step.
TEST(WordListTest, EveryChangeLeavesTheWordsAVectorOfStringsWouldHold) {
    std::mt19937 rng(7);
    WordList list;
    std::vector<std::string> model;
    for (int step = 0; step < 3000; ++step) {
        const unsigned op = rng() % 10;
        if (op < 5) {
            const std::string w = random_word(rng);
            list.push_back(w);
            model.push_back(w);
        } else if (op == 5) {
            const std::string w = random_word(rng);
            char* at = list.append_word(w.size());
            for (size_t i = 0; i < w.size(); ++i) at[i] = w[i];
            model.push_back(w);
        } else if (op == 6 && !model.empty()) {
            const size_t i = rng() % model.size();
            list.erase(i);
            model.erase(model.begin() + static_cast<std::ptrdiff_t>(i));
        } else if (op == 7 && !model.empty()) {
            // Keeps the words from a place near the end on whose first
            // byte is even.
            const size_t from = model.size() - rng() % std::min<size_t>(model.size() + 1, 8);
            auto keep = [](std::string_view w) { return w.empty() || w[0] % 2 == 0; };
            list.keep_if(from, keep);
            std::vector<std::string> kept(model.begin(),
                                          model.begin() + static_cast<std::ptrdiff_t>(from));
            for (size_t i = from; i < model.size(); ++i)
                if (keep(model[i])) kept.push_back(model[i]);
            model = kept;
        } else if (op == 8 && !model.empty()) {
            // Drops a few words at the end.
            const size_t n = model.size() - rng() % std::min<size_t>(model.size() + 1, 4);
            list.resize(n);
            model.resize(n);
        } else if (op == 9) {
            // A range of another list, or of the list itself.
            const WordList other = step % 2 ? list : WordList{"а"_w, "", "бв"_w};
            const std::vector<std::string> other_model =
                step % 2 ? model : std::vector<std::string>{"а"_w, "", "бв"_w};
            const size_t from = rng() % (other.size() + 1);
            const size_t to = from + rng() % (std::min<size_t>(other.size() - from, 5) + 1);
            if (step % 4 == 1)
                list.append(list, from, to);
            else
                list.append(other, from, to);
            model.insert(model.end(), other_model.begin() + static_cast<std::ptrdiff_t>(from),
                         other_model.begin() + static_cast<std::ptrdiff_t>(to));
        }
        ASSERT_EQ(list, model) << "after step " << step << " (op " << op << ")";
        size_t bytes = 0;
        for (const std::string& w : model) bytes += w.size();
        ASSERT_EQ(list.text_size(), bytes);
    }
    EXPECT_GT(model.size(), 100u) << "the steps should leave a long list";
    // Iterating gives the same words as indexing.
    size_t i = 0;
    for (std::string_view w : list) ASSERT_EQ(w, model[i++]);
    EXPECT_EQ(list.strings(), model);
}

// Catches a copy that shares its bytes with the original, a move that leaves
// the source holding words, or room lost by clear.
TEST(WordListTest, CopiesAreOwnMovesEmptyTheSourceAndClearKeepsRoom) {
    WordList a{"лето"_w, "тело"_w};
    WordList copy = a;
    a.erase(0);
    a.push_back("кот"_w);
    EXPECT_EQ(copy, (std::vector<std::string>{"лето"_w, "тело"_w}));
    EXPECT_EQ(a, (std::vector<std::string>{"тело"_w, "кот"_w}));

    WordList moved = std::move(a);
    EXPECT_TRUE(a.empty());  // NOLINT: the moved-from list is checked on purpose
    EXPECT_EQ(moved.size(), 2u);
    copy = moved;
    EXPECT_EQ(copy, moved);

    moved.reserve(1000, 10000);
    moved.clear();
    EXPECT_TRUE(moved.empty());
    EXPECT_EQ(moved.text_size(), 0u);
    EXPECT_GE(moved.capacity(), 1000u);
    EXPECT_GE(moved.text_capacity(), 10000u);
}

// Catches places past the end that are taken as words, and text past what
// the 32-bit ends can reach, which would wrap around: each is refused before
// anything changes.
TEST(WordListTest, PlacesPastTheEndAndTextBeyondFourGiBAreRefused) {
    WordList list{"а"_w, "б"_w};
    EXPECT_THROW(list.resize(3), std::out_of_range);
    EXPECT_THROW(list.erase(2), std::out_of_range);
    const WordList other{"в"_w};
    EXPECT_THROW(list.append(other, 0, 2), std::out_of_range);
    EXPECT_THROW(list.append(other, 1, 0), std::out_of_range);
    EXPECT_THROW(list.reserve(0, size_t{1} << 33), std::length_error);
    EXPECT_EQ(list, (std::vector<std::string>{"а"_w, "б"_w}));
}
