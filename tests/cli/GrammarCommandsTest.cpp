/*
 * Runs the grammar command, and the --game and --tag filters of the searches, in process against
 * the built grammar dictionary. The program path handed to each run decides where that dictionary
 * is looked for. Tests on the fixture share one word base per test and are skipped when the build
 * has no dictionary. The last test sets up its own folders instead, to show what a missing or
 * damaged dictionary leads to.
 */
#include "tests/cli/CliTestSupport.h"  // first: before GoogleTest

#include "cli/GrammarCommands.h"

#include <filesystem>

using namespace litomer;
using namespace litomer::test;

namespace {

using Args = std::vector<std::string>;

// The program as the build tree holds it: build/cli/litomer-cli finds the
// grammar file in build/share/litomer/.
const std::string kExe = LITOMER_BUILD_CLI;

class GrammarCli : public ::testing::Test {
  protected:
    // A skip in SetUp also keeps the test body from running.
    void SetUp() override {
        if (std::string(LITOMER_GRAMMAR_FILE).empty())
            GTEST_SKIP() << "no grammar dictionary in this build (run scripts/deps.sh)";
    }
    // Each call within a test works on the same base, so words added by one run are there for the
    // next. The option goes last, which suits only command lines that are complete without it.
    CliRun run(Args args, const std::string& in = "") {
        args.push_back("--base");
        args.push_back(base);
        return run_cli_in_process(args, in, kExe);
    }
    // Must stay above base, whose initial value is made from it.
    TempDir dir;
    std::string base = dir.file("litomer.INI");
};

// Catches a parse missing, a wrong column or a wrong exit status.
TEST_F(GrammarCli, GrammarPrintsEveryParse) {
    // One known word is enough for status 0, although абвгд gets only a dash. ЕЖ is found as ёж,
    // so neither capitals nor е written for ё hinder the look-up.
    const CliRun r = run_cli_in_process({"grammar", "ножницы", "абвгд", "ЕЖ"}, "", kExe);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "ножницы\tножницы\tNOUN,inan,GNdr,Pltm,plur,nomn\n"
              "ножницы\tножницы\tNOUN,inan,GNdr,Pltm,plur,accs\n"
              "абвгд\t-\n"
              "ЕЖ\tёж\tNOUN,anim,masc,sing,nomn\n"
              "ЕЖ\tёж\tNOUN,inan,masc,sing,nomn\n"
              "ЕЖ\tёж\tNOUN,inan,masc,sing,accs\n");
    // With no word found the status is 1. The é does not exist in Windows-1251, yet café is
    // reported as unknown and not as an error.
    const CliRun none = run_cli_in_process({"grammar", "абвгд", "café"}, "", kExe);
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.out, "абвгд\t-\ncafé\t-\n");
}

TEST_F(GrammarCli, GrammarReadsLinesWithoutOperands) {
    // Blanks and the carriage return are trimmed and the empty line gives no output: twelve parses
    // of the indeclinable пальто and one line for абвгд make 13.
    const CliRun r = run_cli_in_process({"grammar"}, "  пальто \r\n\nабвгд\n", kExe);
    EXPECT_EQ(r.status, 0);
    const auto lines = lines_of(r.out);
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines.front(), "пальто\tпальто\tNOUN,inan,neut,Fixd,sing,nomn");
    EXPECT_EQ(lines.back(), "абвгд\t-");
}

// Catches a filter that keeps a non-game word or drops a game word, in each search.
TEST_F(GrammarCli, GameAndTagsFilterEverySearch) {
    ASSERT_EQ(run({"add", "кот", "кота", "коты", "столы", "стол", "ток", "мгу", "москва", "пальто",
                   "иван", "отк"})
                  .status,
              0);
    EXPECT_EQ(lines_of(run({"anagram", "кот", "--game"}).out), (Args{"кот", "ток"}));
    // The filter drops столы but keeps коты, so being a plural does not decide by itself.
    EXPECT_EQ(lines_of(run({"letters", "о", "--game"}).out),
              (Args{"кот", "ток", "стол", "коты", "пальто"}));
    EXPECT_EQ(lines_of(run({"mask", "+о+", "--game"}).out), (Args{"кот", "ток"}));
    EXPECT_EQ(lines_of(run({"from", "котыа", "--game"}).out), (Args{"коты", "кот", "ток"}));
    // All tags of a set must hold: кота, стол and иван have four letters too, but are not plural.
    EXPECT_EQ(lines_of(run({"query", "--length", "4", "--tag", "NOUN,plur"}).out), (Args{"коты"}));
    EXPECT_EQ(lines_of(run({"query", "--length", "3", "--tag", "Abbr", "--tag", "NOUN,gent"}).out),
              (Args{"мгу"}));
    // The base holds мгу, an anagram of гум, so it is the filter that empties the answer. The
    // status is then 1, as for a search without a match.
    const CliRun nothing = run({"anagram", "гум", "--game"});
    EXPECT_EQ(nothing.status, 1);
    EXPECT_EQ(nothing.out, "");
    // In a batch, each line its own filter.
    EXPECT_EQ(run({"--batch"}, "anagram кот --game\nanagram кот\n").out,
              "кот\nток\n\nкот\nток\nотк\n\n");
}

// Catches a phrase holding a word the filter would drop (the abbreviation
// ОТК), or the filter dropping answers it should keep.
TEST_F(GrammarCli, PhraseWordsAllPassTheFilter) {
    // The letters of котнос allow нос with кот, ток or отк, so exactly one of the three phrases
    // depends on отк.
    ASSERT_EQ(run({"add", "кот", "ток", "отк", "нос"}).status, 0);
    EXPECT_EQ(lines_of(run({"phrase", "котнос", "--words", "2"}).out),
              (Args{"кот нос", "нос отк", "нос ток"}));
    EXPECT_EQ(lines_of(run({"phrase", "котнос", "--words", "2", "--game"}).out),
              (Args{"кот нос", "нос ток"}));
    // No phrase is left, since нос would have to pass the filter as well.
    EXPECT_EQ(lines_of(run({"phrase", "котнос", "--words", "2", "--tag", "Abbr"}).out), (Args{}));
}

TEST_F(GrammarCli, BadTagsAreErrors) {
    for (const Args& args :
         {Args{"anagram", "кот", "--tag", "NOUN,noun"}, Args{"anagram", "кот", "--tag", ""},
          Args{"add", "кот", "--game"}, Args{"stats", "--tag", "NOUN"}}) {
        const CliRun r = run(args);
        EXPECT_EQ(r.status, 2) << args[0];
        // Searching backwards from position 0 can match only at the start, so this checks the
        // prefix and leaves the rest of the message open.
        EXPECT_EQ(r.err.rfind("litomer-cli: ", 0), 0u) << r.err;
    }
    // Errors of the command line itself.
    const struct {
        Args args;
        const char* error;
    } lines[] = {{{"anagram", "кот", "--tag"}, "option --tag needs a value"},
                 {{"anagram", "кот", "--game=yes"}, "option --game takes no value"},
                 {{"grammar", "кот", "--game"}, "the grammar command takes no --game"}};
    for (const auto& c : lines) {
        // The fixture's run() is not used here: it would append --base, and --tag would no longer
        // be the last argument, without a value.
        const CliRun r = run_cli_in_process(c.args, "", kExe);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, std::string("litomer-cli: ") + c.error + "\n");
    }
}

// Catches a crash or a silent empty answer when the dictionary is missing or damaged.
TEST(GrammarCliErrors, MissingOrDamagedDictionary) {
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "bin");
    // Only the folder is created, not the program: the path serves to find share/litomer beside
    // bin.
    const std::string exe = dir.file("bin/litomer-cli");
    const CliRun missing = run_cli_in_process({"grammar", "кот"}, "", exe);
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("no grammar dictionary"), std::string::npos) << missing.err;
    EXPECT_NE(missing.err.find("share/litomer/grammar-ru.bin"), std::string::npos) << missing.err;
    // A filter that cannot be applied must end the search with an error, not with unfiltered
    // words.
    const CliRun filter =
        run_cli_in_process({"anagram", "кот", "--game", "--base", dir.file("b.INI")}, "", exe);
    EXPECT_EQ(filter.status, 2);
    EXPECT_NE(filter.err.find("no grammar dictionary"), std::string::npos) << filter.err;

    // A plain return, not a skip, lets the checks above count in a build without the dictionary.
    if (std::string(LITOMER_GRAMMAR_FILE).empty()) return;
    std::filesystem::create_directories(dir.path() / "share/litomer");
    std::string bytes = read_bytes(LITOMER_GRAMMAR_FILE);
    // Flipping one bit keeps the file's size, so the damage shows only in its contents.
    bytes[bytes.size() / 2] ^= 1;
    write_bytes(dir.file("share/litomer/grammar-ru.bin"), bytes);
    // The path is the same as before, so the message must change from a missing dictionary to a
    // damaged one.
    const CliRun damaged = run_cli_in_process({"grammar", "кот"}, "", exe);
    EXPECT_EQ(damaged.status, 2);
    EXPECT_NE(damaged.err.find("damaged grammar file"), std::string::npos) << damaged.err;
}

}  // namespace
