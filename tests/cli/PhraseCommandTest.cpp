#include "tests/cli/CliTestSupport.h"  // first: before GoogleTest

#include "cli/PhraseCommand.h"

#include <filesystem>

#include "tests/search/SearchTestSupport.h"

using namespace litomer;
using namespace litomer::test;

namespace {

using Args = std::vector<std::string>;

// A base of a few short words: кот|ток, кит, ок, о, и, к.
class PhraseBase : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(run({"add", "кот", "ток", "кит", "ок", "о", "и", "к", "котик", "ёлка"}).status,
                  0);
    }
    CliRun run(Args args, const std::string& in = "") {
        args.push_back("--base");
        args.push_back(path);
        return run_cli_in_process(args, in);
    }
    TempDir dir;
    std::string path = dir.file("litomer.INI");
};

// Catches an option of the phrase command that is read wrongly or not passed
// on, and answers written other than one a line with one blank between words.
TEST_F(PhraseBase, AnswersAndOptions) {
    struct Case {
        Args args;
        Words lines;
    } cases[] = {
        {{"phrase", "котик"}, {"котик", "кит ок", "кит к о", "кот и к", "ток и к"}},
        {{"phrase", "ко тик"}, {"котик", "кит ок", "кит к о", "кот и к", "ток и к"}},
        {{"phrase", "котик", "--words", "1-2"}, {"котик", "кит ок"}},
        {{"phrase", "котик", "--words", "3"}, {"кит к о", "кот и к", "ток и к"}},
        {{"phrase", "котик", "--min", "2"}, {"котик", "кит ок"}},
        {{"phrase", "котик", "--limit", "2"}, {"котик", "кит ок"}},
        {{"phrase", "котик", "--with", "к"}, {"кит к о", "кот и к", "ток и к"}},
        {{"phrase", "котик", "--with", "и к"}, {"кот и к", "ток и к"}},
        {{"phrase", "котик", "--with", "к", "--with", "о"}, {"кит к о"}},
        {{"phrase", "к?"}, {"ок", "и к", "к к", "к о"}},
        {{"phrase", "елка"}, {}},
        {{"phrase", "елка", "--yo"}, {"ёлка"}},
        {{"phrase", "жжж"}, {}},
    };
    for (const Case& c : cases) {
        const CliRun r = run(c.args);
        std::string name;
        for (const std::string& a : c.args) name += a + " ";
        EXPECT_EQ(lines_of(r.out), c.lines) << name;
        EXPECT_EQ(r.status, c.lines.empty() ? 1 : 0) << name;
        EXPECT_EQ(r.err, "") << name;
    }
}

// Catches a default that is not the one the help gives: up to three words and
// the first 1000 answers.
TEST_F(PhraseBase, Defaults) {
    EXPECT_EQ(lines_of(run({"phrase", "кккк"}).out), Words{});  // four words needed
    EXPECT_EQ(lines_of(run({"phrase", "кккк", "--words", "4"}).out), Words{"к к к к"});
    // 12 blanks over one-letter words: far more than 1000 answers of up to 12 words.
    const CliRun many = run({"phrase", "????????????", "--words", "1-12"});
    EXPECT_EQ(lines_of(many.out).size(), 1000u);
    const CliRun all = run({"phrase", "??????", "--words", "1-6", "--limit", "0"});
    EXPECT_GT(lines_of(all.out).size(), 0u);
    EXPECT_EQ(all.status, 0);
}

// Catches bad input taken as some other search, or a message that is not one
// line with status 2.
TEST_F(PhraseBase, BadInput) {
    struct Case {
        Args args;
        const char* says;
    } cases[] = {
        {{"phrase", "  "}, "needs letters"},
        {{"phrase", "к\u2124т"}, "cannot hold"},
        {{"phrase", "кот", "--words", "3-1"}, "1 <= MIN <= MAX"},
        {{"phrase", "кот", "--words", "0-2"}, "1 <= MIN <= MAX"},
        {{"phrase", "кот", "--words", "x"}, "1 <= MIN <= MAX"},
        {{"phrase", "кот", "--limit", "-1"}, "--limit needs a number"},
        {{"phrase", "кот", "--limit", "many"}, "--limit needs a number"},
        {{"phrase", "кот", "--with", " "}, "--with needs a word"},
        {{"phrase", "кот", "--with", "\u2124"}, "cannot hold"},
        {{"phrase", "кот", "кит"}, "one operand"},
        {{"phrase", "кот", "--exclude", "т"}, "takes no --exclude"},
        {{"anagram", "кот", "--limit", "3"}, "takes no --limit"},
    };
    for (const Case& c : cases) {
        const CliRun r = run(c.args);
        EXPECT_EQ(r.status, 2) << c.args[1] << ": " << r.err;
        EXPECT_EQ(r.out, "") << c.args[1];
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(lines_of(r.err).size(), 1u) << r.err;
    }
}

// Catches a phrase line of a batch that is refused or loses its place.
TEST_F(PhraseBase, InABatch) {
    const CliRun r = run({"--batch"}, "phrase котик --words 1-2\nphrase елка\nphrase ок\n");
    EXPECT_EQ(r.out, "котик\nкит ок\n\n\nок\nк о\n\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(run({"--batch", "--yo"}, "phrase елка\n").out, "ёлка\n\n");
}

// Catches a stop that is taken for an answer found or for no answer.
TEST_F(PhraseBase, CtrlCBeforeTheRun) {
    std::istringstream in;
    std::ostringstream out, err;
    cli::request_stop();
    const int status = cli::run_cli({"phrase", "котик", "--base", path}, "/nonexistent/litomer-cli",
                                    {in, out, err, false});
    cli::clear_stop();
    EXPECT_EQ(status, 130);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str(), "litomer-cli: stopped\n");
}

// Catches help that lacks the command or its example.
TEST(PhraseCommandTest, Help) {
    const CliRun r = run_cli_in_process({"phrase", "--help"});
    EXPECT_EQ(r.out.rfind("Usage: litomer-cli phrase", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("litomer-cli phrase апельсин"), std::string::npos);
    EXPECT_NE(run_cli_in_process({"--help"}).out.find("  phrase LETTERS"), std::string::npos);
}

}  // namespace
