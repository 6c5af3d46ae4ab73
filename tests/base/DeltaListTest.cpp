#include "base/DeltaList.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

using namespace litomer;

namespace {

template <class List>
std::vector<uint32_t> all_of(const List& list) {
    return std::vector<uint32_t>(list.begin(), list.end());
}

}  // namespace

// Catches numbers that come back changed, out of order or lost, across rises,
// falls and the largest steps, and across drops from the front; and a list
// that keeps more than a byte for small rises (an import's places, a
// bucket's line ids).
template <class List>
class DeltaListTest : public ::testing::Test {};
using Lists = ::testing::Types<SmallDeltaList, LongDeltaList>;
TYPED_TEST_SUITE(DeltaListTest, Lists);

TYPED_TEST(DeltaListTest, NumbersComeBackAsPutAndSmallRisesTakeAByte) {
    struct Case {
        const char* what;
        std::vector<uint32_t> numbers;
        size_t drop;  // dropped from the front after every number is in
    } cases[] = {
        {"rising", {3, 40, 41, 300, 70000}, 2},
        {"falling and rising", {500, 20, 20, 4000000000u, 0, UINT32_MAX, 1}, 3},
        {"all dropped", {7, 8}, 2},
        {"none", {}, 0},
    };
    for (const Case& c : cases) {
        TypeParam list;
        for (uint32_t v : c.numbers) list.push_back(v);
        EXPECT_EQ(all_of(list), c.numbers) << c.what;
        if (!c.numbers.empty()) {
            EXPECT_EQ(list.back(), c.numbers.back()) << c.what;
        }
        list.pop_front(c.drop);
        const std::vector<uint32_t> left(c.numbers.begin() + static_cast<std::ptrdiff_t>(c.drop),
                                         c.numbers.end());
        EXPECT_EQ(all_of(list), left) << c.what;
        EXPECT_EQ(list.size(), left.size()) << c.what;
        // Numbers put after a drop follow the ones left.
        list.push_back(12345);
        EXPECT_EQ(all_of(list).back(), 12345u) << c.what;
        EXPECT_EQ(list.size(), left.size() + 1) << c.what;
        EXPECT_THROW(list.pop_front(list.size() + 1), std::logic_error) << c.what;
    }
    TypeParam empty;
    EXPECT_THROW(empty.back(), std::logic_error);

    TypeParam rising;
    for (uint32_t i = 0; i < 100000; ++i) rising.push_back(1000 + i * 30);
    EXPECT_LE(rising.bytes(), size_t{100001});
    rising.pop_front(99999);
    EXPECT_EQ(all_of(rising), std::vector<uint32_t>{1000 + 99999 * 30});
}
