#include "tests/support/Cp1251Printer.h"  // first: before GoogleTest

#include "cli/ManPage.h"

#include <cstdio>
#include <string>

#include "cli/CommandTable.h"
#include "tests/base/TempDir.h"

using namespace litomer;
using namespace litomer::test;
using namespace litomer::cli;

namespace {

struct Rendered {
    std::string text;      // the page as man shows it, without its warnings
    std::string warnings;  // what man and groff said about the page
};

// The page at path rendered by man, 80 columns wide, plain text.
Rendered render(const std::string& path) {
    TempDir dir;
    const std::string err = dir.file("err");
    const std::string command =
        "MANWIDTH=80 MAN_KEEP_FORMATTING= LC_ALL=C.UTF-8 man --warnings "
        "-E UTF-8 -l '" +
        path + "' 2>'" + err + "' | col -bx";
    FILE* p = ::popen(command.c_str(), "r");
    EXPECT_NE(p, nullptr);
    Rendered r;
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) r.text.append(buf, n);
    EXPECT_EQ(::pclose(p), 0);
    r.warnings = read_bytes(err);
    return r;
}

const std::string kDocs = LITOMER_DOCS_DIR;

// Catches a page that groff warns about, or one that leaves a command, an
// option of a command or an example out.
TEST(ManPageTest, TheCliPageRendersWithEveryCommand) {
    const Rendered r = render(kDocs + "/litomer-cli.1.gz");
    EXPECT_EQ(r.warnings, "");
    EXPECT_NE(r.text.find("LITOMER-CLI(1)"), std::string::npos) << r.text;
    for (const Command& c : commands()) {
        std::string title(c.name);
        if (!c.operand_names.empty()) title += " " + std::string(c.operand_names);
        EXPECT_NE(r.text.find("\n   " + title + "\n"), std::string::npos) << title;
        for (const CommandOption& o : c.options)
            EXPECT_NE(r.text.find(std::string(o.name)), std::string::npos) << o.name;
        // The examples are kept as they are written (the roff minus signs
        // render as "-").
        for (std::string_view e : c.examples)
            EXPECT_NE(r.text.find(std::string(e)), std::string::npos) << e;
    }
    for (const char* section : {"SYNOPSIS", "DESCRIPTION", "OPTIONS", "EXIT STATUS", "FILES"})
        EXPECT_NE(r.text.find(std::string("\n") + section + "\n"), std::string::npos) << section;
}

TEST(ManPageTest, TheWindowPageRenders) {
    const Rendered r = render(kDocs + "/litomer.1.gz");
    EXPECT_EQ(r.warnings, "");
    EXPECT_NE(r.text.find("litomer - Russian word tool"), std::string::npos) << r.text;
    EXPECT_NE(r.text.find("litomer-cli(1)"), std::string::npos) << r.text;
}

// Catches the build's pages made from another table, and pages not
// compressed the way Debian wants (gzip -9n: no name, no time stamp).
TEST(ManPageTest, TheInstalledPagesAreTheTablesCompressedWithoutATimeStamp) {
    EXPECT_EQ(read_bytes(kDocs + "/litomer-cli.1"), cli_man_page(LITOMER_VERSION));
    EXPECT_EQ(read_bytes(kDocs + "/litomer.1"), window_man_page(LITOMER_VERSION));
    for (const char* page : {"/litomer-cli.1.gz", "/litomer.1.gz"}) {
        const std::string gz = read_bytes(kDocs + page);
        ASSERT_GT(gz.size(), 10u);
        EXPECT_EQ(gz.substr(0, 2), "\x1f\x8b") << page;
        EXPECT_EQ(gz[3] & 0x08, 0) << page << " keeps its file name";
        EXPECT_EQ(gz.substr(4, 4), std::string(4, '\0')) << page << " keeps a time stamp";
    }
}

// Catches text that roff would take as a request or an escape.
TEST(ManPageTest, TextIsMadeLiteral) {
    const struct {
        const char* text;
        const char* roff;
    } cases[] = {
        {"--min N", "\\-\\-min N"}, {".INI beside", "\\&.INI beside"},
        {"'кот?'", "\\&'кот?'"},    {"a\\b", "a\\eb"},
        {"x.y 'z'", "x.y 'z'"},
    };
    for (const auto& c : cases) EXPECT_EQ(roff_escape(c.text), c.roff) << c.text;
}

}  // namespace
