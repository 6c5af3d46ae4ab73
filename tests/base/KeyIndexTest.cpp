#include "base/KeyIndex.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "text/Text.h"

using namespace litomer;
using namespace litomer::literals;

namespace {

// Keys by line id, as the base keeps them.
struct Keys {
    std::vector<std::string> of;
    auto key_of() const {
        return [this](uint32_t id) { return std::string_view(of[id]); };
    }
    std::vector<uint32_t> find(const KeyIndex& index, std::string_view key) const {
        std::vector<uint32_t> ids;
        index.probe(key, key_of(), [&](uint32_t id) {
            ids.push_back(id);
            return false;
        });
        return ids;
    }
};

}  // namespace

// Every key is found after the table grew many times, case-blind, with all
// lines of the same key on one chain and no line of another key.
TEST(KeyIndexTest, FindsEveryLineOfAKeyCaseBlindThroughGrowth) {
    Keys keys;
    KeyIndex index;
    for (int i = 0; i < 50000; ++i) {
        keys.of.push_back("ключ"_w + std::to_string(i));
        index.insert(static_cast<uint32_t>(i), KeyIndex::hash(keys.of.back()), keys.key_of());
    }
    keys.of.push_back("КЛЮЧ7"_w);  // the same key as line 7, in upper case
    index.insert(50000, KeyIndex::hash(keys.of.back()), keys.key_of());
    EXPECT_EQ(index.size(), 50001u);
    EXPECT_EQ(keys.find(index, "КлЮч7"_w), (std::vector<uint32_t>{7, 50000}));
    for (int i = 1; i < 50000; i += 991)
        EXPECT_EQ(keys.find(index, "КЛЮЧ"_w + std::to_string(i)),
                  std::vector<uint32_t>{static_cast<uint32_t>(i)});
    EXPECT_TRUE(keys.find(index, "ключ50000"_w).empty());
    EXPECT_TRUE(keys.find(index, "").empty());
}

// A visit that says "found" ends the probe; reset empties the table.
TEST(KeyIndexTest, AVisitEndsTheProbeAndResetEmpties) {
    Keys keys;
    keys.of = {"A", "a", "B"};
    KeyIndex index;
    index.reserve(3, keys.key_of());
    for (uint32_t id = 0; id < 3; ++id)
        index.insert(id, KeyIndex::hash(keys.of[id]), keys.key_of());
    int visits = 0;
    index.probe("A", keys.key_of(), [&](uint32_t) { return ++visits == 1; });
    EXPECT_EQ(visits, 1);
    index.reset(0);
    EXPECT_EQ(index.size(), 0u);
    EXPECT_TRUE(keys.find(index, "A").empty());
    EXPECT_THROW(index.insert(KeyIndex::kMaxId + 1, KeyIndex::hash("C"), keys.key_of()),
                 std::logic_error);
}

// Catches tables of one room that overlap (a write to one seen in another),
// a table taken from a room that does not read zero, a room that is freed
// while a table of it lives on, and a room that hands out more than it holds.
TEST(KeyIndexTest, TablesOfOneRoomStandApartAndOutliveIt) {
    const size_t sizes[] = {1, 64, 1000, 300000};
    size_t total = 0;
    for (size_t n : sizes) total += SlotRoom::rounded(n);
    std::vector<ZeroedSlots> tables;
    {
        SlotRoom room(total);
        for (size_t n : sizes) tables.push_back(room.take(n));
        EXPECT_THROW(room.take(1), std::logic_error) << "the room is full";
    }
    for (size_t t = 0; t < tables.size(); ++t) {
        ASSERT_EQ(tables[t].size(), sizes[t]);
        for (uint32_t v : tables[t]) ASSERT_EQ(v, 0u) << "table " << t;
        for (size_t i = 0; i < tables[t].size(); ++i) tables[t][i] = static_cast<uint32_t>(t + 1);
    }
    for (size_t t = 0; t < tables.size(); ++t)
        for (uint32_t v : tables[t]) ASSERT_EQ(v, t + 1) << "table " << t << " overwritten";
    // An index sized in a room finds what it holds, as one of its own does.
    Keys keys;
    keys.of = {"ab", "AB", "cd"};
    SlotRoom room(SlotRoom::rounded(KeyIndex::slots_for(3)));
    KeyIndex index;
    index.reset(3, room);
    for (uint32_t id = 0; id < 3; ++id)
        index.insert(id, KeyIndex::hash(keys.of[id]), keys.key_of());
    EXPECT_EQ(keys.find(index, "Ab"), (std::vector<uint32_t>{0, 1}));
}

// A table reads zero in every slot however it was made, keeps what is set,
// and a table moved away leaves an empty one. A large table is not written
// when it is made: sizing the table of an import for a million keys must not
// take the window a pass over megabytes before its first word.
TEST(KeyIndexTest, SlotsStartZeroAndALargeTableIsNotTouchedWhenMade) {
    for (size_t n : {size_t{0}, size_t{1}, size_t{1000}, size_t{4} << 20}) {
        ZeroedSlots slots(n);
        ASSERT_EQ(slots.size(), n);
        if (n >= (size_t{4} << 20)) {
            const long page = ::sysconf(_SC_PAGESIZE);
            const auto at = reinterpret_cast<uintptr_t>(slots.begin());
            ASSERT_EQ(at % static_cast<uintptr_t>(page), 0u) << "a large table is its own pages";
            std::vector<unsigned char> in(n * sizeof(uint32_t) / static_cast<size_t>(page));
            ASSERT_EQ(::mincore(reinterpret_cast<void*>(at), n * sizeof(uint32_t), in.data()), 0);
            size_t resident = 0;
            for (unsigned char c : in) resident += c & 1u;
            EXPECT_EQ(resident, 0u) << "pages of a table just made were written";
        }
        size_t nonzero = 0;
        for (uint32_t v : slots) nonzero += v != 0;
        EXPECT_EQ(nonzero, 0u) << n << " slots";
        if (n == 0) continue;
        slots[n - 1] = 7;
        ZeroedSlots moved(std::move(slots));
        EXPECT_EQ(moved[n - 1], 7u);
        EXPECT_EQ(slots.size(), 0u);
        EXPECT_EQ(slots.begin(), slots.end());
    }
}
