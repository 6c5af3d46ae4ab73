// Base files a person or another program could leave behind: each is read,
// written back and read again, and must give the same entries; the word base
// over it must still take a word and find it.
#include "tests/support/Cp1251Printer.h"
// (the printer comes before the rest of GoogleTest)
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/IniFile.h"
#include "base/WordBase.h"
#include "tests/base/BaseEntries.h"
#include "tests/base/TempDir.h"
#include "text/Text.h"

using namespace litomer;
using namespace litomer::literals;
using litomer::test::read_bytes;
using litomer::test::TempDir;
using litomer::test::write_bytes;

namespace {

using litomer::test::Entries;
using litomer::test::entries_of;

std::string fixture(const std::string& name) {
    return read_bytes(std::string(LITOMER_TEST_DATA) + "/hostile/" + name);
}

struct Hostile {
    const char* name;
    std::string bytes;
    // It holds a section name with no number in front ("[_5]", or a line
    // "[АБВ=ВБА" that reads as a header), so base operations refuse.
    bool unreadable_name = false;
};

std::vector<Hostile> hostile_files() {
    std::vector<Hostile> files;
    for (const char* name : {"bom.ini", "cr_only.ini", "nul_bytes.ini", "duplicate_sections.ini",
                             "bad_section_numbers.ini", "huge_section_numbers.ini", "odd_keys.ini"})
        files.push_back({name, fixture(name),
                         name == std::string("bad_section_numbers.ini") ||
                             name == std::string("odd_keys.ini")});
    // One line of 10 MB inside a bucket section, made here rather than kept.
    files.push_back(
        {"ten_megabyte_line", "[4_0]\r\nАКНО=ОКНА\r\nX="_w + std::string(10u << 20, 'Y') + "\r\n"});
    return files;
}

}  // namespace

// Catches a parser and a writer that disagree: a line read as one kind and
// written back so that it reads as another, or a line lost or changed.
TEST(HostileFileTest, ReadWrittenAndReadAgainGivesTheSameEntries) {
    for (const Hostile& h : hostile_files()) {
        SCOPED_TRACE(h.name);
        ASSERT_FALSE(h.bytes.empty());
        TempDir dir;
        const std::string path = dir.file("litomer.INI");
        write_bytes(path, h.bytes);
        Entries before;
        {
            IniFile ini(path);
            before = entries_of(ini);
            ini.WriteString("written", "by", "test");  // forces the whole file to be written
            Entries after_write = entries_of(ini);
            Entries expected = before;
            expected.push_back({"written", {{"by", "test"}}});
            EXPECT_EQ(after_write, expected) << "the write changed what the program holds";
        }
        IniFile again(path);
        Entries reread = entries_of(again);
        ASSERT_FALSE(reread.empty());
        EXPECT_EQ(reread.back(), (Entries::value_type{"written", {{"by", "test"}}}));
        reread.pop_back();
        EXPECT_EQ(reread, before) << "the file written reads back differently";
    }
}

// Catches a hostile file that makes the word base crash, allocate without
// bound or lose a word: a word added over it is found, now and after a
// restart, unless a section name with no number in front makes every base
// operation refuse with its error.
TEST(HostileFileTest, TheWordBaseOverAHostileFileStillTakesAndFindsAWord) {
    for (const Hostile& h : hostile_files()) {
        SCOPED_TRACE(h.name);
        TempDir dir;
        const std::string path = dir.file("litomer.INI");
        write_bytes(path, h.bytes);
        WordList found;
        {
            IniFile ini(path);
            WordBase base(ini);
            try {
                base.add_word("пример"_w);
            } catch (const EConvertError& e) {
                EXPECT_TRUE(h.unreadable_name) << e.what();
                continue;
            }
            EXPECT_FALSE(h.unreadable_name) << "a name with no number was taken";
            base.find_anagrams("мерпри"_w, found);
            EXPECT_EQ(found, std::vector<std::string>{"пример"_w});
        }
        IniFile again(path);
        WordBase reread(again);
        found.clear();
        reread.find_anagrams("мерпри"_w, found);
        EXPECT_EQ(found, std::vector<std::string>{"пример"_w});
    }
}
