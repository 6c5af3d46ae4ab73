#include "base/IniLines.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using namespace litomer;

namespace {

// Adds a header and entries the way a write does.
uint32_t add_section(IniLines& m, const std::string& name) {
    std::string header = "[" + name + "]";
    return m.add_section(name, m.store(header), static_cast<uint32_t>(header.size()));
}
uint32_t add_entry(IniLines& m, uint32_t section, const std::string& text) {
    uint32_t id = m.add_line(m.store(text), static_cast<uint32_t>(text.size()), section);
    m.sections[section].lines.push_back(id);
    m.index_key(id);
    return id;
}

}  // namespace

// Keys are found in their own section only, case-blind and without blanks
// at their ends; the first of two equal keys in a section wins, and a key
// in two sections is marked shared on both lines.
TEST(IniLinesTest, KeysAreFoundInTheirSectionAndSharedKeysAreMarked) {
    IniLines m;
    m.clear_lines();
    uint32_t a = add_section(m, "1_0"), b = add_section(m, "1_1");
    uint32_t first = add_entry(m, a, "Key=one");
    add_entry(m, a, "KEY=two");
    uint32_t other = add_entry(m, b, " key = three ");
    add_entry(m, b, "; comment=no entry");
    EXPECT_EQ(m.find_key(a, "kEy "), first);
    EXPECT_EQ(m.value(m.lines[first]), "one");
    EXPECT_EQ(m.find_key(b, "key"), other);
    EXPECT_EQ(m.value(m.lines[other]), "three");
    EXPECT_EQ(m.find_key(b, "; comment"), UINT32_MAX);
    EXPECT_TRUE(m.lines[first].size_and_kind & Line::kShared);
    EXPECT_TRUE(m.lines[other].size_and_kind & Line::kShared);
    KeyHit hits[4];
    EXPECT_EQ(m.find_key_everywhere("KEY", hits, 4), 2u);
}

// Texts stored across many arena chunks stay where their offsets say, and
// the offsets that would pass the 32-bit limit are refused before a store.
TEST(IniLinesTest, StoredTextsStayAddressableAndTheLimitIsKept) {
    IniLines m;
    m.clear_lines();
    std::vector<uint32_t> offs;
    const std::string big(300000, 'x');
    for (int i = 0; i < 60; ++i) offs.push_back(m.store(std::to_string(i) + big));
    for (int i = 0; i < 60; ++i)
        ASSERT_EQ(std::string(m.at(offs[i]), std::to_string(i).size()), std::to_string(i));
    EXPECT_EQ(std::string(m.at(offs[5]) + 1 + big.size(), 2), "\r\n");
    EXPECT_TRUE(m.room_for(1000));
    EXPECT_FALSE(m.room_for(kMaxLine + 1)) << "a line longer than its length field";
    EXPECT_FALSE(m.room_for(kMaxOffset)) << "offsets past the limit";
}

// Catches a table of lines that grows (and so moves) while the indexing
// thread reads it: pinned, it takes lines only up to the room it has.
TEST(LineTableTest, APinnedTableNeverGrows) {
    LineTable t;
    t.reserve(2);
    const size_t room = t.capacity();
    t.set_pinned(true);
    for (size_t i = 0; i < room; ++i) t.push_back(Line{0, 0, 0, kNoSection});
    const Line* at = t.data();
    EXPECT_THROW(t.push_back(Line{0, 0, 0, kNoSection}), std::logic_error);
    EXPECT_THROW(t.reserve(room + 1), std::logic_error);
    EXPECT_THROW(t.clear(), std::logic_error);
    EXPECT_EQ(t.data(), at);
    EXPECT_EQ(t.size(), room);
    t.set_pinned(false);
    t.push_back(Line{0, 0, 0, kNoSection});
    EXPECT_EQ(t.size(), room + 1);
}
