#include "base/KeyCursor.h"

#include "tests/support/Cp1251Printer.h"
// (the printer comes before the rest of GoogleTest)
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "base/IniFile.h"
#include "base/LetterKey.h"
#include "tests/base/TempDir.h"
#include "text/Text.h"

using namespace litomer;
using namespace litomer::literals;
using litomer::test::TempDir;
using litomer::test::write_bytes;

namespace {

// A section of n keys, each of one to three letters taken in turn from a
// short alphabet, so that keys pass and fail a letter filter in no regular
// pattern.
std::string section_of(int n) {
    const std::string alphabet = "АБВГДЕЖЗ"_w;
    std::string text = "[3_0]\r\n";
    for (int i = 0; i < n; ++i) {
        std::string key;
        for (int k = 0; k <= i % 3; ++k) key += alphabet[(i * 5 + k * 3) % alphabet.size()];
        text += key + "=" + key + std::to_string(i) + "\r\n";
    }
    return text;
}

// (index, passes) of every step of a walk.
std::vector<std::pair<size_t, bool>> walk(const KeyList& keys, uint32_t need) {
    std::vector<std::pair<size_t, bool>> steps;
    KeyCursor cursor(keys, need);
    while (cursor.next()) steps.emplace_back(cursor.index(), cursor.passes());
    EXPECT_FALSE(cursor.next()) << "a walk that ended stays ended";
    return steps;
}

}  // namespace

// Catches a key skipped or visited twice, a walk in the wrong direction, and
// a filter that passes a key lacking a needed letter or drops one that has
// them all, in lists shorter and longer than the distance keys are fetched
// ahead.
TEST(KeyCursorTest, WalksEveryKeyLastToFirstAndTellsWhichPassTheFilter) {
    TempDir dir;
    const std::string path = dir.file("b.INI");
    for (int n : {0, 1, 5, 17, 33, 200}) {
        write_bytes(path, section_of(n));
        IniFile ini(path);
        ini.refresh();
        KeyList keys;
        ini.peek_keys("3_0", keys);
        ASSERT_EQ(keys.size(), static_cast<size_t>(n));
        for (const std::string need : {""_w, "А"_w, "БД"_w, "Я"_w}) {
            SCOPED_TRACE(std::to_string(n) + " keys, need " + std::to_string(need.size()));
            const uint32_t mask = need.empty() ? 0 : letter_mask(need);
            std::vector<std::pair<size_t, bool>> expected;
            for (size_t i = keys.size(); i-- > 0;)
                expected.emplace_back(i, (letter_mask(keys[i]) & mask) == mask);
            EXPECT_EQ(walk(keys, mask), expected);
        }
    }
}

// Catches a cursor that reads the lines of a base read again since the keys
// were gathered: every key then passes (its text is gone) and nothing is
// fetched from the lines that stood there.
TEST(KeyCursorTest, KeysOfABaseReadAgainAllPass) {
    TempDir dir;
    const std::string path = dir.file("b.INI");
    write_bytes(path, section_of(100));
    IniFile ini(path);
    ini.refresh();
    KeyList keys;
    ini.peek_keys("3_0", keys);
    write_bytes(path, "[3_0]\r\nА=А\r\n"_w);  // a different size: the stamp differs
    ini.refresh();
    ASSERT_FALSE(keys.current());
    const auto steps = walk(keys, letter_mask("Я"_w));
    ASSERT_EQ(steps.size(), 100u);
    for (const auto& [index, passes] : steps) EXPECT_TRUE(passes) << index;
}

// Catches a walk that goes on over a list that shrank under it.
TEST(KeyCursorTest, AListChangedDuringTheWalkIsAnError) {
    TempDir dir;
    const std::string path = dir.file("b.INI");
    write_bytes(path, section_of(40));
    IniFile ini(path);
    ini.refresh();
    KeyList keys;
    ini.peek_keys("3_0", keys);
    KeyCursor cursor(keys, 0);
    ASSERT_TRUE(cursor.next());
    keys.clear();
    EXPECT_THROW(cursor.next(), std::logic_error);
}
