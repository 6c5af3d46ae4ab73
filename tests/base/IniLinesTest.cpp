#include "base/IniLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using namespace litomer;

namespace {

// Adds a header and entries the way a write does.
uint32_t add_section(IniLines& m, const std::string& name) {
    std::string header = "[" + name + "]";
    return m.add_section(name, m.store(header), static_cast<uint32_t>(header.size()));
}
uint32_t add_entry(IniLines& m, uint32_t section, const std::string& text) {
    return m.append_line(section, text);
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
    EXPECT_EQ(m.value(m.line(first)), "one");
    EXPECT_EQ(m.find_key(b, "key"), other);
    EXPECT_EQ(m.value(m.line(other)), "three");
    EXPECT_EQ(m.find_key(b, "; comment"), UINT32_MAX);
    KeyHit hits[4];
    EXPECT_EQ(m.find_key_everywhere("KEY", hits, 4), 2u);
    // (marked once the index of their length is built)
    m.build_key_part(IniLines::key_class(3));
    EXPECT_TRUE(m.line(first).size_and_kind & Line::kShared);
    EXPECT_TRUE(m.line(other).size_and_kind & Line::kShared);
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
    EXPECT_EQ(*(m.at(offs[5]) + 1 + big.size()), '\r') << "the end of a stored text";
    EXPECT_TRUE(m.room_for(1000));
    EXPECT_FALSE(m.room_for(kMaxLine + 1)) << "a line longer than its length field";
    EXPECT_FALSE(m.room_for(kMaxOffset)) << "offsets past the limit";
}

// Catches a key index built part by part (one part a key length) that
// loses a key written before its part was built, puts a key in the wrong
// part (blanks at its ends do not count; keys of 254 characters or more
// share a part), or misses a shared mark set after its part was built.
TEST(IniLinesTest, EachKeyLengthIsIndexedWhenFirstLookedUp) {
    IniLines m;
    m.clear_lines();
    const uint32_t a = add_section(m, "1_0"), b = add_section(m, "1_1");
    const std::string long1(254, 'x'), long2(300, 'y');
    const uint32_t padded = add_entry(m, a, "  ab  =padded");
    const uint32_t l1 = add_entry(m, a, long1 + "=long");
    EXPECT_EQ(m.indexed_keys(), 0u) << "nothing is indexed before a lookup";
    EXPECT_EQ(m.find_key(a, "AB"), padded);
    EXPECT_EQ(m.indexed_keys(), 0u) << "a small section is read, not indexed";
    KeyHit hits[4];
    // The first lookups of a length read its lines; a later one builds its part.
    for (int i = 0; i < IniLines::kScannedLookups; ++i)
        EXPECT_EQ(m.find_key_everywhere("ab", hits, 4), 1u);
    EXPECT_EQ(m.indexed_keys(), 0u) << "the first lookups read the lines";
    EXPECT_EQ(m.find_key_everywhere("ab", hits, 4), 1u);
    EXPECT_EQ(m.indexed_keys(), 1u) << "only the part of keys of length 2";
    const uint32_t l2 = add_entry(m, b, long2 + "=longer");
    const uint32_t again = add_entry(m, b, "Ab=again");
    EXPECT_TRUE(m.line(padded).size_and_kind & Line::kShared) << "marked in a built part";
    EXPECT_TRUE(m.line(again).size_and_kind & Line::kShared);
    EXPECT_EQ(m.find_key(b, "ab"), again);
    EXPECT_EQ(m.find_key(a, long1), l1);
    EXPECT_EQ(m.find_key(b, long2), l2);
    EXPECT_EQ(m.find_key(a, long2), UINT32_MAX);
    EXPECT_EQ(m.find_key_everywhere(long1, hits, 4), 1u);
    EXPECT_EQ(m.find_key_everywhere(long2, hits, 4), 1u);
    EXPECT_EQ(m.find_key(b, std::string(254, 'y')), UINT32_MAX) << "same part, another key";
    EXPECT_FALSE(m.line(l1).size_and_kind & Line::kShared);
    EXPECT_EQ(m.indexed_keys(), 2u) << "the long keys were read, not indexed";
    m.build_key_part(IniLines::key_class(254));
    EXPECT_EQ(m.indexed_keys(), 4u);
    EXPECT_EQ(m.find_key_everywhere(" aB ", hits, 4), 2u);

    // A large section is looked up through the index, which the lookup builds.
    const uint32_t big = add_section(m, "3_0");
    for (int i = 0; i < 300; ++i) add_entry(m, big, "K" + std::to_string(100 + i) + "=v");
    EXPECT_EQ(m.find_key(big, "k399"), m.section(big).lines.back());
    EXPECT_EQ(m.indexed_keys(), 304u);
}

// Catches a lookup that reads the lines (the first few of a key length)
// and answers otherwise than the index: a key twice in a section counts
// once (the first wins), a section that no lookup by name reaches does not
// count, case and blanks at the ends do not matter.
TEST(IniLinesTest, ALookupThatReadsTheLinesAnswersAsTheIndex) {
    IniLines m;
    m.clear_lines();
    const uint32_t a = add_section(m, "5_0"), b = add_section(m, "5_1");
    const uint32_t again = add_section(m, "5_0");  // a second section of that name
    add_entry(m, a, "ABCDE=first");
    add_entry(m, a, "abcde=second");
    add_entry(m, b, " AbCdE =other");
    add_entry(m, again, "ABCDE=unreached");
    for (int i = 0; i < 30; ++i) add_entry(m, b, "K" + std::to_string(1000 + i) + "=v");
    auto answer = [&](const std::string& key) {
        KeyHit hits[8];
        const size_t n = m.find_key_everywhere(key, hits, 8);
        std::vector<std::string> out;
        for (size_t i = 0; i < std::min<size_t>(n, 8); ++i)
            out.push_back(*hits[i].section + ":" + std::string(hits[i].value));
        std::sort(out.begin(), out.end());
        return std::make_pair(n, out);
    };
    const auto read = answer(" abcde ");
    const auto missing = answer("ABCDF");
    EXPECT_EQ(m.indexed_keys(), 0u) << "these lookups read the lines";
    m.build_key_part(IniLines::key_class(5));
    ASSERT_GT(m.indexed_keys(), 0u);
    EXPECT_EQ(read, answer(" abcde "));
    EXPECT_EQ(read.first, 2u);
    EXPECT_EQ(read.second, (std::vector<std::string>{"5_0:first", "5_1:other"}));
    EXPECT_EQ(missing, answer("ABCDF"));
    EXPECT_EQ(missing.first, 0u);
}

// Catches a build on several threads that differs from the build on one: a
// key missed or indexed twice, a shared mark lost (keys in two sections), a
// part left unbuilt. Enough keys that every thread asked for is used.
TEST(IniLinesTest, TheIndexBuiltOnSeveralThreadsIsTheIndexBuiltOnOne) {
    auto fill = [](IniLines& m) {
        m.clear_lines();
        const uint32_t a = add_section(m, "a"), b = add_section(m, "b");
        for (int i = 0; i < 260000; ++i) {
            // Keys of 2 to 12 characters; every 97th one in both sections.
            const int length = 2 + i % 11;
            std::string key = std::to_string(i);
            key.resize(static_cast<size_t>(length), 'x');
            key += std::to_string(i / 11);
            key.resize(static_cast<size_t>(length), 'x');
            add_entry(m, a, key + "=v");
            if (i % 97 == 0) add_entry(m, b, key + "=w");
        }
    };
    IniLines one;
    fill(one);
    one.build_all_key_parts();
    for (const size_t threads : {2u, 3u, 4u}) {
        SCOPED_TRACE(threads);
        IniLines several;
        fill(several);
        several.build_all_key_parts_in_parallel(threads);
        ASSERT_EQ(one.line_count(), several.line_count());
        EXPECT_EQ(one.indexed_keys(), several.indexed_keys());
        for (size_t length = 2; length <= 12; ++length)
            ASSERT_TRUE(several.indexed(IniLines::key_class(length)))
                << "the part of length " << length << " unbuilt";
        size_t shared = 0;
        for (uint32_t id = 0; id < one.line_count(); ++id) {
            const bool s1 = one.line(id).size_and_kind & Line::kShared;
            ASSERT_EQ(s1, static_cast<bool>(several.line(id).size_and_kind & Line::kShared)) << id;
            shared += s1;
        }
        EXPECT_GT(shared, 5000u) << "the fixture's keys in both sections are marked";
        for (int i = 0; i < 260000; i += 1013) {
            std::string key = std::string(several.key(several.line(static_cast<uint32_t>(3 + i))));
            KeyHit hits[4];
            EXPECT_EQ(one.find_key_everywhere(key, hits, 4),
                      several.find_key_everywhere(key, hits, 4));
        }
    }
}

// Catches a build of some key lengths that builds others too, misses one
// asked for twice, or indexes a part differently from a whole build.
TEST(IniLinesTest, SomeKeyLengthsBuiltInParallelAreThoseAndWhole) {
    IniLines one, some;
    for (IniLines* m : {&one, &some}) {
        m->clear_lines();
        const uint32_t a = add_section(*m, "a");
        for (int i = 0; i < 120000; ++i) {
            std::string key = std::to_string(i);
            key.resize(static_cast<size_t>(2 + i % 6), 'x');  // keys of 2 to 7 characters
            add_entry(*m, a, key + "=v");
        }
    }
    one.build_all_key_parts();
    some.build_key_parts_in_parallel(
        {IniLines::key_class(3), IniLines::key_class(7), IniLines::key_class(3)}, 4);
    for (size_t length = 2; length <= 7; ++length)
        EXPECT_EQ(some.indexed(IniLines::key_class(length)), length == 3 || length == 7) << length;
    for (uint32_t id = 1; id < one.line_count(); id += 997) {
        const std::string key(one.key(one.line(id)));
        KeyHit hits[2];
        EXPECT_EQ(some.find_key_everywhere(key, hits, 2), one.find_key_everywhere(key, hits, 2))
            << key;
    }
    EXPECT_THROW(some.build_key_parts_in_parallel({0}, 2), std::logic_error);
}

// Catches an index built in small steps that misses a key (one written
// while the steps go on, or one among lines of other lengths), keeps a key
// twice after a lookup built the part whole midway, or never ends.
TEST(IniLinesTest, AKeyLengthIndexedInStepsFindsEveryKeyOnce) {
    for (const bool lookup_midway : {false, true}) {
        SCOPED_TRACE(lookup_midway ? "a lookup builds it whole midway" : "steps alone");
        IniLines m;
        m.clear_lines();
        const uint32_t a = add_section(m, "3_0"), b = add_section(m, "4_0");
        for (int i = 0; i < 40; ++i) {
            add_entry(m, a, "K" + std::to_string(10 + i) + "=v");
            add_entry(m, b, "KK" + std::to_string(10 + i) + "=w");
        }
        const uint8_t c = IniLines::key_class(3);
        int steps = 0;
        while (!m.build_key_part_some(c, 7)) {
            ASSERT_LT(++steps, 1000) << "the steps never end";
            if (steps == 3) add_entry(m, a, "K99=late");
            if (lookup_midway && steps == 5) {
                KeyHit hits[2];
                EXPECT_EQ(m.find_key_everywhere("k12", hits, 2), 1u);
            }
        }
        EXPECT_GE(steps, 5) << "a budget of 7 lines takes several steps";
        EXPECT_EQ(m.indexed_keys(), 41u) << "each key of length 3 once, none of length 4";
        for (int i = 0; i < 40; ++i)
            EXPECT_NE(m.find_key(a, "k" + std::to_string(10 + i)), UINT32_MAX);
        EXPECT_NE(m.find_key(a, "K99"), UINT32_MAX);
        EXPECT_TRUE(m.build_key_part_some(c, 7)) << "nothing left once built";
    }
}

// Catches a section's id list kept as a count that gives wrong ids once an
// id comes out of order (a line written later, a line put before trailing
// blank lines): the ids always equal those of a plain list.
TEST(SectionLinesTest, IdsOutOfOrderAreListedAndKeepTheirOrder) {
    struct Case {
        const char* what;
        std::vector<std::pair<size_t, uint32_t>> puts;  // (place, id); place -1: at the end
        bool in_order;
    } cases[] = {
        {"right after the header", {{SIZE_MAX, 11}, {SIZE_MAX, 12}, {SIZE_MAX, 13}}, true},
        {"an id from further on", {{SIZE_MAX, 11}, {SIZE_MAX, 40}, {SIZE_MAX, 41}}, false},
        {"put before the last", {{SIZE_MAX, 11}, {SIZE_MAX, 12}, {1, 50}}, false},
        {"the first id is no follower", {{SIZE_MAX, 30}}, false},
        {"none", {}, true},
    };
    for (const Case& c : cases) {
        SectionLines ids(11);
        std::vector<uint32_t> model;
        for (auto [at, id] : c.puts) {
            if (at == SIZE_MAX) at = model.size();
            ids.insert(at, id);
            model.insert(model.begin() + static_cast<std::ptrdiff_t>(at), id);
        }
        EXPECT_EQ(ids.in_order(), c.in_order) << c.what;
        EXPECT_EQ(std::vector<uint32_t>(ids.begin(), ids.end()), model) << c.what;
        ASSERT_EQ(ids.size(), model.size()) << c.what;
        if (!model.empty()) {
            EXPECT_EQ(ids.back(), model.back()) << c.what;
        }
        EXPECT_THROW(ids.insert(model.size() + 1, 99), std::logic_error) << c.what;
    }
}

// Catches bulk work (announced by reserve) whose one table of every key
// loses the keys indexed before, in parts or not yet, or the shared marks:
// keys of several lengths before it, then many more than announced.
TEST(IniLinesTest, BulkWorkKeepsEveryKeyInOneTable) {
    IniLines m;
    m.clear_lines();
    const uint32_t before = add_section(m, "b_0");
    const uint32_t early = add_entry(m, before, "K1=v");
    add_entry(m, before, "KK22=v");
    KeyHit hits[2];
    EXPECT_EQ(m.find_key_everywhere("k1", hits, 2), 1u);  // builds the part of length 2
    m.reserve(12000);
    std::vector<std::pair<uint32_t, std::string>> added{{before, "K1"}, {before, "KK22"}};
    uint32_t section = 0;
    for (int i = 0; i < 15000; ++i) {
        if (i % 100 == 0) section = add_section(m, "s_" + std::to_string(i / 100));
        std::string key = std::to_string(i % 9000);
        key = std::string(static_cast<size_t>(4 + i % 3) - std::min<size_t>(key.size(), 4), 'K') +
              key;
        m.find_key_everywhere(key, hits, 0);  // as the base looks a word up before adding it
        added.emplace_back(section, key);
        add_entry(m, section, key + "=v");
    }
    add_entry(m, section, "k1=again");
    EXPECT_TRUE(m.line(early).size_and_kind & Line::kShared) << "a key from before, shared now";
    for (const auto& [sec, key] : added) {
        const uint32_t id = m.find_key(sec, key);
        ASSERT_NE(id, UINT32_MAX) << key;
        EXPECT_EQ(m.key(m.line(id)), key);
    }
    EXPECT_EQ(m.indexed_keys(), added.size() + 1);
    m.reserve(100);  // announced again: the same table, grown
    EXPECT_EQ(m.find_key_everywhere("KK22", hits, 2), 1u);
    EXPECT_EQ(m.indexed_keys(), added.size() + 1);
}

// Catches bulk work whose lines are left without their letter masks when a
// search reads them, masks made for the wrong lines, or lines from before the
// bulk work that lose theirs.
TEST(IniLinesTest, BulkWorkLeavesTheMasksToBeMadeWhenKeysAreGathered) {
    IniLines m;
    m.clear_lines();
    const uint32_t before = add_section(m, "3_0");
    std::vector<std::pair<uint32_t, std::string>> entries;
    entries.emplace_back(add_entry(m, before, "АБВ=x"), "АБВ");
    m.reserve(1000);
    EXPECT_EQ(m.masked_lines(), m.line_count()) << "lines from before keep their masks";
    const uint32_t bulk = add_section(m, "4_0");
    entries.emplace_back(add_entry(m, bulk, "ГДЕЖ=y"), "ГДЕЖ");
    entries.emplace_back(add_entry(m, before, " ЯЮЭ =z"), "ЯЮЭ");
    const uint32_t comment = add_entry(m, bulk, "; no entry");
    EXPECT_LT(m.masked_lines(), m.line_count()) << "bulk work makes no masks";
    m.complete_letter_masks();
    ASSERT_EQ(m.masked_lines(), m.line_count());
    for (const auto& [id, key] : entries) EXPECT_EQ(m.letter_masks()[id], letter_mask(key)) << key;
    EXPECT_EQ(m.letter_masks()[comment], 0u);
    EXPECT_EQ(m.letter_masks()[m.section(bulk).header], 0u);
    // Once made, lines added later get theirs as they come.
    const uint32_t later = add_entry(m, bulk, "ЁЖЗИ=w");
    ASSERT_EQ(m.masked_lines(), m.line_count());
    EXPECT_EQ(m.letter_masks()[later], letter_mask("ЁЖЗИ"));
}

// A line's section is not kept on the line: lines as read are found among
// the headers, lines added out of file order keep theirs beside. Every line,
// read or added, in order or not, must name the section it went to; a
// section that repeats a name is hidden from lookups by name.
TEST(IniLinesTest, EveryLineKnowsItsSectionInOrderOrNot) {
    IniLines m;
    m.clear_lines();
    std::vector<std::pair<uint32_t, uint32_t>> expected;  // line id, its section
    uint32_t current = kNoSection;
    auto read = [&](const std::string& text) {
        const uint32_t off = m.store(text);
        const size_t before = m.line_count();
        current = m.add_read_line(off, static_cast<uint32_t>(text.size()), current, true);
        expected.emplace_back(static_cast<uint32_t>(before), current);
    };
    read("; before any section");
    read("[2_0]");
    read("ab=аб");
    read("ba=ба");
    read("[2_1]");
    read("cd=вг");
    EXPECT_FALSE(m.has_hidden_sections());
    read("[2_0]");  // the same name again: lookups never reach it
    read("ab=другое");
    EXPECT_TRUE(m.has_hidden_sections());
    // Out of file order: into the first section, then a new one, then its
    // own next line, which follows the lines kept beside.
    expected.emplace_back(add_entry(m, 0, "ef=де"), 0);
    const uint32_t fresh = add_section(m, "3_0");
    expected.emplace_back(m.section(fresh).header, fresh);
    expected.emplace_back(add_entry(m, fresh, "ghi=жзи"), fresh);
    expected.emplace_back(add_entry(m, 1, "dc=гв"), 1);
    ASSERT_EQ(m.line_count(), expected.size());
    for (const auto& [id, section] : expected)
        EXPECT_EQ(m.section_of(id), section) << "line " << id;

    KeyHit hits[4];
    ASSERT_EQ(m.find_key_everywhere("ab", hits, 4), 1u) << "the hidden section's entry is found";
    EXPECT_EQ(hits[0].value, "аб");
    EXPECT_EQ(m.find_key(0, "ef"), expected[8].first);
    EXPECT_EQ(m.find_key(fresh, "ghi"), expected[10].first);
    EXPECT_EQ(m.find_key(1, "ab"), UINT32_MAX) << "a key found in a section that does not hold it";
}

// Catches a lookup that reads the lines and misses a key for where it lies:
// the lines are passed over in blocks by their letter masks, so the key is
// put at each place around a block's edges and at the very end, among keys
// of its length, one of them with the same letters in another order.
TEST(IniLinesTest, ALookupThatReadsTheLinesFindsTheKeyWhereverItLies) {
    for (const int place : {0, 1, 14, 15, 16, 17, 31, 32, 33, 62, 63}) {
        IniLines m;
        m.clear_lines();
        const uint32_t s = add_section(m, "5_0");
        add_entry(m, s, "EDCBA=same letters");
        for (int i = 0; i < 63; ++i) {
            if (i == place) add_entry(m, s, "ABCDE=found");
            add_entry(m, s, "Q" + std::to_string(1000 + i) + "=v");
        }
        if (place == 63) add_entry(m, s, "ABCDE=found");
        ASSERT_EQ(m.masked_lines(), m.line_count());
        KeyHit hits[2];
        ASSERT_EQ(m.find_key_everywhere("abcde", hits, 2), 1u) << "key at " << place;
        EXPECT_EQ(hits[0].value, "found");
        EXPECT_EQ(m.find_key_everywhere("ABCDF", hits, 2), 0u);
        EXPECT_EQ(m.indexed_keys(), 0u) << "these lookups read the lines";
    }
}
