#include "tests/cli/CliTestSupport.h"  // first: before GoogleTest

#include <cstdlib>
#include <fstream>

#include "cli/CliRunContext.h"

using namespace litomer;
using namespace litomer::test;
using Words = std::vector<std::string>;

namespace {

// A small dictionary in a temporary folder: кот with two forms, дом alone.
struct SmallDictionary {
    TempDir dir;
    std::string dic = dir.file("ru_RU.dic");
    SmallDictionary() {
        write_bytes(dir.file("ru_RU.aff"), "SET UTF-8\nSFX A Y 2\nSFX A 0 а .\nSFX A 0 ы .\n");
        write_bytes(dic, "2\nкот/A\nдом\n");
    }
};

}  // namespace

// Catches --print writing Windows-1251 bytes, the wrong list, or making a
// base it does not need.
TEST(DictionaryCommandTest, PrintWritesUtf8WordsAndTouchesNoBase) {
    SmallDictionary d;
    const std::string base = d.dir.file("litomer.INI");
    const CliRun forms =
        run_cli_in_process({"dictionary", "--dic", d.dic, "--print", "--base", base});
    EXPECT_EQ(forms.status, 0);
    EXPECT_EQ(lines_of(forms.out), (Words{"кот", "кота", "коты", "дом"}));
    EXPECT_EQ(forms.err, "litomer-cli: " + d.dic + ": 4 words\n");
    const CliRun heads =
        run_cli_in_process({"dictionary", "--headwords", "--print", "--dic", d.dic});
    EXPECT_EQ(lines_of(heads.out), (Words{"кот", "дом"}));
    std::ifstream none(base);
    EXPECT_FALSE(none.good()) << "no base is made for --print";
}

// Catches a fill that loses words, adds them twice, or ends with the wrong
// status: 0 when words were added, 1 when all were there already.
TEST(DictionaryCommandTest, FillsTheBase) {
    SmallDictionary d;
    const std::string base = d.dir.file("litomer.INI");
    const CliRun heads =
        run_cli_in_process({"dictionary", "--headwords", "--dic", d.dic, "--base", base});
    EXPECT_EQ(heads.status, 0) << heads.err;
    EXPECT_EQ(lines_of(heads.err).back(),
              "litomer-cli: read 2 words: 2 added, 0 already there, 0 not storable");
    const CliRun forms = run_cli_in_process({"dictionary", "--dic", d.dic, "--base", base});
    EXPECT_EQ(forms.status, 0);
    EXPECT_EQ(lines_of(forms.err).back(),
              "litomer-cli: read 4 words: 2 added, 2 already there, 0 not storable");
    EXPECT_EQ(run_cli_in_process({"dictionary", "--dic", d.dic, "--base", base}).status, 1);
    EXPECT_EQ(lines_of(run_cli_in_process({"from", "котыадм", "--base", base}).out),
              (Words{"кота", "коты", "кот", "дом"}));
}

// Catches a dictionary found in the wrong place: DICPATH comes first.
TEST(DictionaryCommandTest, FindsTheDictionaryOnDicpath) {
    SmallDictionary d;
    const char* old = std::getenv("DICPATH");
    const std::string saved = old ? old : "";
    ::setenv("DICPATH", d.dir.file("").c_str(), 1);
    const CliRun r = run_cli_in_process({"dictionary", "--print", "--headwords"});
    if (old) {
        ::setenv("DICPATH", saved.c_str(), 1);
    } else {
        ::unsetenv("DICPATH");
    }
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(lines_of(r.out), (Words{"кот", "дом"}));
}

// Catches a stop that is lost or leaves the added words unwritten: Ctrl-C
// before the first word ends the fill at once with 130 and a complete base.
TEST(DictionaryCommandTest, CtrlCStopsTheFill) {
    SmallDictionary d;
    const std::string base = d.dir.file("litomer.INI");
    cli::clear_stop();
    cli::request_stop();
    std::istringstream in;
    std::ostringstream out, err;
    const int status = cli::run_cli({"dictionary", "--dic", d.dic, "--base", base},
                                    "/nonexistent/x", {in, out, err, false});
    cli::clear_stop();
    EXPECT_EQ(status, 130);
    EXPECT_EQ(lines_of(err.str()).back(),
              "litomer-cli: stopped after 0 words: 0 added, 0 already there, 0 not storable");
}

// Catches files that cannot be read, or rules that are refused, ending in
// anything but one line and status 2, with the base left as it was.
TEST(DictionaryCommandTest, ErrorsEndWithStatusTwo) {
    SmallDictionary d;
    const std::string base = d.dir.file("litomer.INI");
    const CliRun missing = run_cli_in_process({"dictionary", "--dic", d.dir.file("none.dic")});
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.err, "litomer-cli: Cannot read " + d.dir.file("none.aff") +
                               ": No such file or directory\n");
    write_bytes(d.dir.file("ru_RU.aff"), "SET KOI8-U\n");
    const CliRun refused = run_cli_in_process({"dictionary", "--dic", d.dic, "--base", base});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err, "litomer-cli: " + d.dir.file("ru_RU.aff") +
                               " line 1: unknown character set \"KOI8-U\"\n");
    std::ifstream none(base);
    EXPECT_FALSE(none.good());
}

// Catches --game keeping a word no game takes (a place, a verb, a name the
// dictionary writes with a capital that is also a common noun case-blind),
// dropping a plural-only noun, filling with forms, or running without the grammar.
TEST(DictionaryCommandTest, GameKeepsTheHeadwordsAGameTakes) {
    if (std::string(LITOMER_GRAMMAR_FILE).empty())
        GTEST_SKIP() << "no grammar dictionary in this build (run scripts/deps.sh)";
    TempDir dir;
    write_bytes(dir.file("ru_RU.aff"), "SET UTF-8\nSFX A Y 1\nSFX A 0 ы .\n");
    const std::string dic = dir.file("ru_RU.dic");
    write_bytes(dic, "5\nкот/A\nмосква\nбегать\nножницы\nВятка\n");
    const std::string base = dir.file("litomer.INI");
    const CliRun printed = run_cli_in_process({"dictionary", "--game", "--print", "--dic", dic}, "",
                                              LITOMER_BUILD_CLI);
    EXPECT_EQ(printed.status, 0) << printed.err;
    EXPECT_EQ(lines_of(printed.out), (Words{"кот", "ножницы"}));
    EXPECT_EQ(printed.err, "litomer-cli: " + dic + ": 2 headwords a word game takes\n");
    const CliRun filled = run_cli_in_process({"dictionary", "--game", "--dic", dic, "--base", base},
                                             "", LITOMER_BUILD_CLI);
    EXPECT_EQ(lines_of(filled.err).back(),
              "litomer-cli: read 2 words: 2 added, 0 already there, 0 not storable");
    const CliRun both = run_cli_in_process({"dictionary", "--game", "--forms", "--dic", dic});
    EXPECT_EQ(both.status, 2);
    // Without the grammar dictionary (no share/ beside the program): an error, no base.
    const CliRun no_grammar =
        run_cli_in_process({"dictionary", "--game", "--dic", dic, "--base", dir.file("other.INI")},
                           "", dir.file("bin/litomer-cli"));
    EXPECT_EQ(no_grammar.status, 2);
    std::ifstream none(dir.file("other.INI"));
    EXPECT_FALSE(none.good());
}
