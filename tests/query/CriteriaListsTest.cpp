#include "tests/support/Cp1251Printer.h"  // first: before GoogleTest

#include "query/CriteriaLists.h"

#include <climits>

#include "tests/search/SearchTestSupport.h"

using namespace litomer;
using namespace litomer::test;
using namespace litomer::literals;

namespace {

// Catches a length listed twice, a reversed range that adds, and a removal that
// misses lengths inside its range.
TEST(CriteriaListsTest, LengthsAddedOnceInTheirOrderAndRemovedByRange) {
    CriteriaLists lists;
    lists.add_lengths(4, 4);
    lists.add_lengths(3, 5);
    EXPECT_EQ(lists.lengths(), (Words{"4", "3", "5"}));
    lists.add_lengths(7, 6);  // from above to: nothing
    EXPECT_EQ(lists.lengths(), (Words{"4", "3", "5"}));
    lists.add_lengths(10, 11);
    lists.remove_lengths(4, 10);
    EXPECT_EQ(lists.lengths(), (Words{"3", "11"}));
    lists.remove_lengths(1, 11);
    EXPECT_TRUE(lists.lengths().empty());
}

// Catches a range to INT_MAX that never ends (the count overflowed), one that
// lists millions of lengths no word has, and minimum lengths that overflow.
TEST(CriteriaListsTest, HugeBoundsEndAndListNoLengthNoWordHas) {
    CriteriaLists lists;
    lists.add_lengths(INT_MAX, INT_MAX);
    lists.add_lengths(CriteriaLists::kLongestLength + 1, 99999999);
    EXPECT_TRUE(lists.lengths().empty());
    lists.add_lengths(250, INT_MAX);
    lists.add_lengths(1, 99999999);
    ASSERT_EQ(lists.lengths().size(), static_cast<size_t>(CriteriaLists::kLongestLength));
    EXPECT_EQ(lists.lengths().front(), "250");
    EXPECT_EQ(lists.lengths()[6], "1");
    EXPECT_EQ(lists.lengths()[5], std::to_string(CriteriaLists::kLongestLength));
    EXPECT_EQ(lists.lengths().back(), "249");
    lists.remove_lengths(2, INT_MAX);
    EXPECT_EQ(lists.lengths(), (Words{"1"}));
    lists.add_lengths(3, 3);
    EXPECT_EQ(lists.lengths(), (Words{"1", "3"})) << "a removed length can be listed again";
    lists.remove_lengths(INT_MIN, INT_MAX);
    EXPECT_TRUE(lists.lengths().empty());

    EXPECT_EQ(CriteriaLists::position_min_length("при"_w, INT_MAX), INT_MAX);
    EXPECT_EQ(CriteriaLists::count_min_length("при"_w, INT_MAX), INT_MAX);
    EXPECT_EQ(CriteriaLists::position_min_length("при"_w, 2), 4);
}

// Catches an entry listed twice, a removal that ignores the range or the case,
// and minimum lengths or letters left behind by a removal.
TEST(CriteriaListsTest, PositionEntry) {
    CriteriaLists lists;
    EXPECT_TRUE(lists.add_position("пр"_w, 1, 1));
    EXPECT_FALSE(lists.add_position("пр"_w, 1, 1));  // listed already: no change at all
    EXPECT_EQ(to_utf8(lists.positions()), (Words{"от 1 = пр", "до 1 = пр"}));
    EXPECT_EQ(lists.position_min_lengths(), (std::vector<int>{2}));
    EXPECT_EQ(lists.position_letters(), "пр"_w);

    // The same group with another range is another entry.
    EXPECT_TRUE(lists.add_position("пр"_w, 2, 3));
    EXPECT_EQ(lists.position_min_lengths(), (std::vector<int>{2, 3}));
    EXPECT_TRUE(lists.remove_position("пр"_w, 2, 3));
    EXPECT_EQ(to_utf8(lists.positions()), (Words{"от 1 = пр", "до 1 = пр"}));
    EXPECT_EQ(lists.position_min_lengths(), (std::vector<int>{2}));
    EXPECT_EQ(lists.position_letters(), "пр"_w);

    EXPECT_FALSE(lists.remove_position("пр"_w, 1, 2));  // not listed
    EXPECT_FALSE(lists.remove_position("Пр"_w, 1, 1));  // case counts in the lists
    EXPECT_TRUE(lists.remove_position("пр"_w, 1, 1));
    EXPECT_TRUE(lists.positions().empty());
    EXPECT_TRUE(lists.position_min_lengths().empty());
    EXPECT_TRUE(lists.position_letters().empty());
}

// Catches an empty group that is listed.
TEST(CriteriaListsTest, EmptyGroupChangesNothing) {
    CriteriaLists lists;
    EXPECT_FALSE(lists.add_position("", 1, 1));
    EXPECT_FALSE(lists.add_count("", 1, 1));
    EXPECT_TRUE(lists.positions().empty());
    EXPECT_TRUE(lists.counts().empty());
    EXPECT_TRUE(lists.position_min_lengths().empty());
    EXPECT_TRUE(lists.count_min_lengths().empty());
}

// Catches a minimum word length computed wrongly for a group and its bound.
TEST(CriteriaListsTest, MinimumLengths) {
    struct Case {
        const char* group;
        int from;
        int position_min;
        int count_min;
    } cases[] = {
        {"р", 0, 0, 0},  // position: at the end; count: none wanted
        {"ое", 0, 1, 0},  {"пр", 1, 2, 2}, {"ер", 5, 6, 6}, {"аа", 2, 3, 3},  // two аа fit in ааа
        {"при", 3, 5, 5}, {"п", 1, 1, 1},
    };
    for (const Case& c : cases) {
        std::string group = utf8_to_cp1251(c.group);
        CriteriaLists lists;
        lists.add_position(group, c.from, c.from);
        lists.add_count(group, c.from, c.from + 1);
        EXPECT_EQ(lists.position_min_lengths(), (std::vector<int>{c.position_min})) << c.group;
        EXPECT_EQ(lists.count_min_lengths(), (std::vector<int>{c.count_min})) << c.group;
        // Removing an entry removes one minimum length of its value.
        lists.remove_position(group, c.from, c.from);
        lists.remove_count(group, c.from, c.from + 1);
        EXPECT_TRUE(lists.position_min_lengths().empty()) << c.group;
        EXPECT_TRUE(lists.count_min_lengths().empty()) << c.group;
    }
}

// Catches count letters taken from a "none wanted" entry, or kept after a
// removal with a lower bound above zero.
TEST(CriteriaListsTest, CountLettersOnlyForALowerBoundAboveZero) {
    CriteriaLists lists;
    EXPECT_TRUE(lists.add_count("а"_w, 0, 0));
    EXPECT_EQ(to_utf8(lists.counts()), (Words{"от 0 = а", "до 0 = а"}));
    EXPECT_EQ(lists.count_min_lengths(), (std::vector<int>{0}));
    EXPECT_TRUE(lists.count_letters().empty());
    EXPECT_TRUE(lists.add_count("Пр"_w, 1, 2));
    EXPECT_EQ(to_utf8(lists.counts()),
              (Words{"от 0 = а", "до 0 = а", "от 1 = Пр", "до 2 = Пр"}));  // as typed
    EXPECT_EQ(lists.count_letters(), "Пр"_w);
    // Removing with from above 0 cuts the group out of the count letters even
    // when no such entry is listed.
    EXPECT_FALSE(lists.remove_count("Пр"_w, 1, 3));
    EXPECT_EQ(lists.counts().size(), 4u);
    EXPECT_TRUE(lists.count_letters().empty());
    EXPECT_TRUE(lists.remove_count("а"_w, 0, 0));
    EXPECT_EQ(to_utf8(lists.counts()), (Words{"от 1 = Пр", "до 2 = Пр"}));
    EXPECT_EQ(lists.count_min_lengths(), (std::vector<int>{2}));
}

// Catches a removal that deletes the first equal entry instead of the last.
TEST(CriteriaListsTest, RemovingDeletesTheLastEqualEntry) {
    CriteriaLists lists;
    lists.add_position("а"_w, 1, 2);
    lists.add_position("б"_w, 1, 2);
    lists.add_position("а"_w, 2, 2);
    EXPECT_TRUE(lists.remove_position("а"_w, 1, 2));
    EXPECT_EQ(to_utf8(lists.positions()), (Words{"от 1 = б", "до 2 = б", "от 2 = а", "до 2 = а"}));
    EXPECT_EQ(lists.position_min_lengths(), (std::vector<int>{1, 2}));
    EXPECT_EQ(lists.position_letters(), "ба"_w);
}

}  // namespace
