#include "tests/support/Cp1251Printer.h"
// (the printer comes before the rest of GoogleTest)
#include <gtest/gtest.h>

#include "base/AddFile.h"
#include "tests/base/TempDir.h"

using namespace litomer;
using litomer::test::TempDir;
using litomer::test::write_bytes;

namespace {
std::vector<std::string> lines_of(const KeyList& l) {
    std::vector<std::string> v;
    for (size_t i = 0; i < l.size(); ++i) v.emplace_back(l[i]);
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
        KeyList lines;
        split_lines(c.text, lines);
        EXPECT_EQ(lines_of(lines), c.lines) << testing::PrintToString(c.text);
    }
}

TEST(AddFileTest, ReadsTheWholeFileAndReportsWhatCannotBeRead) {
    TempDir dir;
    write_bytes(dir.file("add.ini"), "one\r\ntwo\r\n");
    KeyList lines;
    read_add_file(dir.file("add.ini"), lines);
    EXPECT_EQ(lines_of(lines), (std::vector<std::string>{"one", "two"}));
    std::filesystem::create_directory(dir.file("folder.ini"));
    EXPECT_THROW(read_add_file(dir.file("folder.ini"), lines), Exception);
    EXPECT_THROW(read_add_file(dir.file("none.ini"), lines), Exception);
}
