#include "tests/support/Cp1251Printer.h"
// (the printer comes before the rest of GoogleTest)
#include <gtest/gtest.h>

#include "base/AddFile.h"
#include "tests/base/TempDir.h"
#include "text/Text.h"

using namespace litomer;
using namespace litomer::literals;
using litomer::test::TempDir;
using litomer::test::write_bytes;

namespace {
std::vector<std::string> lines_of(AddFileText& t) {
    std::vector<std::string> v;
    std::string_view line;
    while (t.next(line)) v.emplace_back(line);
    return v;
}
}  // namespace

TEST(AddFileTest, LineRules) {
    using V = std::vector<std::string>;
    struct Case {
        std::string text;
        V lines;
    } cases[] = {
        {"", {}},
        {"a\r\nb\r\nc\r\n", {"a", "b", "c"}},
        {"a\rb\rc", {"a", "b", "c"}},
        {"a\nb\n", {"a", "b"}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\r\n\r\nb\r\n", {"a", "", "b"}},
        {"a\n\r\nb", {"a", "", "b"}},
        {"\n", {""}},
        {std::string("a\nb\0c\nd", 7), {"a", "b"}},
        {std::string("\0abc", 4), {}},
        {" a \n", {" a "}},
    };
    for (const auto& c : cases) {
        AddFileText t = AddFileText::from_text(c.text);
        EXPECT_EQ(t.line_count(), c.lines.size()) << testing::PrintToString(c.text);
        EXPECT_EQ(lines_of(t), c.lines) << testing::PrintToString(c.text);
    }
}

TEST(AddFileTest, TheLineCountIsTheLinesTakenWhereverTheBreaksFall) {
    // Line ends of every kind, shifted through every position of a word of
    // eight bytes, so a CR LF also falls across two of them.
    const std::string breaks = "a\r\nbc\rd\n\n\r\r\ne\r";
    for (size_t shift = 0; shift < 24; ++shift) {
        std::string text = std::string(shift, 'x') + breaks + breaks + std::string(shift % 5, 'y');
        AddFileText t = AddFileText::from_text(text);
        EXPECT_EQ(t.line_count(), lines_of(t).size()) << testing::PrintToString(text);
    }
}

TEST(AddFileTest, ReadsTheWholeFileAndReportsWhatCannotBeRead) {
    TempDir dir;
    std::string text;
    for (int i = 0; i < 20000; ++i) text += "слово"_w + IntToStr(i) + "\r\n";
    write_bytes(dir.file("add.ini"), text);
    AddFileText t(dir.file("add.ini"));
    EXPECT_EQ(t.line_count(), 20000u);
    std::string_view line;
    for (int i = 0; i < 15000; ++i) ASSERT_TRUE(t.next(line));
    t.give_back_taken();  // the lines still to come stay readable
    std::vector<std::string> rest = lines_of(t);
    ASSERT_EQ(rest.size(), 5000u);
    EXPECT_EQ(rest.back(), "слово19999"_w);

    std::filesystem::create_directory(dir.file("folder.ini"));
    EXPECT_THROW(AddFileText{dir.file("folder.ini")}, Exception);
    EXPECT_THROW(AddFileText{dir.file("none.ini")}, Exception);
}
