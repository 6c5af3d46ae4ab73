#include "tests/cli/CliTestSupport.h"  // first: before GoogleTest

#include "cli/CliMain.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "query/CriteriaLists.h"
#include "query/QueryEngine.h"
#include "search/IncompleteWordSearch.h"
#include "search/KnownLettersSearch.h"
#include "tests/search/SearchTestSupport.h"

using namespace litomer;
using namespace litomer::test;

namespace {

using Args = std::vector<std::string>;

// The worked example of the base file: ТРОВИЛ, ПРИМЕР, КУЗМЕНТ, ПРОГРАММИСТ,
// ЛЕТО|ТЕЛО.
class WorkedExample : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::copy_file(std::string(LITOMER_TEST_DATA) + "/worked_example.ini", path);
    }
    CliRun run(Args args, const std::string& in = "") {
        args.push_back("--base");
        args.push_back(path);
        return run_cli_in_process(args, in);
    }
    TempDir dir;
    std::string path = dir.file("litomer.INI");
};

// Catches a command whose words, order or exit status differ from the window's
// search on the worked example.
TEST_F(WorkedExample, EachCommand) {
    struct Case {
        Args args;
        Words words;
    } cases[] = {
        {{"anagram", "тело"}, {"лето", "тело"}},
        {{"anagram", "ОТЕЛ"}, {"лето", "тело"}},
        {{"anagram", "кот"}, {}},
        {{"anagram", "лет?"}, {"лето", "тело"}},
        {{"anagram", "??????"}, {"тровил", "пример"}},
        {{"letters", "ре"}, {"пример"}},
        {{"letters", "т"}, {"лето", "тело", "тровил", "кузмент", "программист"}},
        {{"mask", "+е+о"}, {"лето", "тело"}},
        {{"mask", "+е+о", "--exclude", "л"}, {}},
        {{"mask", "т*"}, {"тело", "тровил"}},
        {{"mask", "к@#*"}, {"кузмент"}},
        {{"mask", "*[ит]"}, {"кузмент", "программист"}},
        {{"mask", "кузмент"}, {"кузмент"}},  // no unknown letter: the word's anagrams
        {{"mask", "л.т.", "--unknown", "."}, {"лето"}},
        {{"from", "примерлото"}, {"пример", "лето", "тело"}},
        {{"from", "программист", "--min", "6"}, {"программист"}},
        {{"from", "тл??", "--min", "4"}, {"лето", "тело"}},
        {{"query", "--length", "4"}, {"лето", "тело"}},
        {{"query", "--pos", "т@0"}, {"кузмент", "программист"}},
        {{"query", "--pos", "о@0", "--length", "6-11"}, {}},
        {{"query", "--pos", "р@0"}, {"пример"}},
        {{"query", "--pos", "пр@1"}, {"пример", "программист"}},
        {{"query", "--count", "м@2"}, {"программист"}},
        {{"query", "--length", "4-7", "--count", "е@1"}, {"лето", "тело", "пример", "кузмент"}},
    };
    for (const Case& c : cases) {
        const CliRun r = run(c.args);
        EXPECT_EQ(lines_of(r.out), c.words) << c.args[0] << " " << c.args[1];
        EXPECT_EQ(r.status, c.words.empty() ? 1 : 0) << c.args[0] << " " << c.args[1];
        EXPECT_EQ(r.err, "") << c.args[0] << " " << c.args[1];
    }
}

// Catches a search cut short by Ctrl-C that prints a partial answer as if it
// were whole, or ends with a status a script would take for "found".
TEST_F(WorkedExample, CtrlCEndsASearchWithoutWords) {
    for (const Args& args : {Args{"letters", "т"}, Args{"from", "тело"}, Args{"mask", "*т*"},
                             Args{"query", "--length", "4"}}) {
        Args with_base = args;
        with_base.insert(with_base.end(), {"--base", path});
        std::istringstream in;
        std::ostringstream out, err;
        cli::request_stop();  // as Ctrl-C does before the run
        const int status =
            cli::run_cli(with_base, "/nonexistent/litomer-cli", {in, out, err, false});
        cli::clear_stop();
        EXPECT_EQ(status, 130) << args[0];
        EXPECT_EQ(out.str(), "") << args[0];
        EXPECT_EQ(err.str(), "litomer-cli: stopped\n") << args[0];
    }
}

// Catches a stats line that miscounts the words or the keys.
TEST_F(WorkedExample, Stats) {
    const CliRun r = run({"stats"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(
        lines_of(r.out),
        (Words{"words: 6", "keys: 5", "longest word: программист (11 letters)", "length 4: 2 words",
               "length 6: 2 words", "length 7: 1 word", "length 11: 1 word"}));
}

// Catches an error that crashes, writes words, or gives a status other than 2,
// and a message that is not one line naming the program.
TEST_F(WorkedExample, ErrorsAreOneLineAndStatusTwo) {
    struct Case {
        Args args;
        const char* says;
    } cases[] = {
        {{"mask", ""}, "pattern needs at least one letter or unknown"},
        {{"mask", "**"}, "pattern needs at least one letter or unknown"},
        {{"mask", "к[]т"}, "empty letter class"},
        {{"mask", "к[^]т"}, "empty letter class"},
        {{"mask", "к[от"}, "closing"},
        {{"mask", "к+т", "--unknown", "ab"}, "--unknown takes one character"},
        {{"anagram", "  "}, "needs letters"},
        {{"anagram", "к\u2124т"}, "cannot hold"},
        {{"from", "?\xff"}, "cannot hold"},            // no UTF-8
        {{"anagram", "к\xC0\xAFт"}, "cannot hold"},    // an overlong "/" is no "/"
        {{"anagram", "кот?\xC0\xBF"}, "cannot hold"},  // with a blank tile beside it
        {{"add", "к\xC0\xAFт"}, "cannot store"},
        {{"add", "нью йорк"}, "cannot store"},
        {{"query"}, "at least one --length, --pos or --count"},
        {{"query", "--length", "3", "--pos", "абвг@1"}, "that long"},
        {{"query", "--length", "5-3"}, "0 <= A <= B"},
        {{"query", "--length", "0"}, "from 1"},
        {{"query", "--pos", "т@0-3"}, "takes no range"},
        {{"query", "--pos", "т"}, "GROUP@A-B"},
        {{"query", "--count", "@1"}, "letter group"},
        {{"anagram", "кот", "кит"}, "one operand"},
        {{"frob"}, "unknown command"},
        {{}, "no command"},
        {{"import", "/nonexistent/list.txt"}, "Cannot open file"},
        {{"query", "--length", "2147483647"}, "no word has more than 255 letters"},
        {{"query", "--length", "2147483646"}, "no word has more than 255 letters"},
        {{"query", "--length", "256-300"}, "no word has more than 255 letters"},
        {{"query", "--pos", "пр@2147483647"}, "that long"},
        {{"query", "--count", "пр@2147483647-2147483647"}, "that long"},
    };
    for (const Case& c : cases) {
        const CliRun r = run(c.args);
        const std::string name = c.args.empty() ? "(none)" : c.args[0];
        EXPECT_EQ(r.status, 2) << name << ": " << r.err;
        EXPECT_EQ(r.out, "") << name;
        EXPECT_EQ(r.err.rfind("litomer-cli: ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(lines_of(r.err).size(), 1u) << r.err;
    }
}

// Catches a length range that hangs adding millions of lengths no word has.
TEST_F(WorkedExample, AHugeLengthRangeEndsAtTheLongestWord) {
    const CliRun r = run({"query", "--length", "1-99999999"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(lines_of(r.out),
              (Words{"лето", "тело", "тровил", "пример", "кузмент", "программист"}));
}

// Catches a missing base taken as an empty one, and a folder taken as a base.
TEST(CliMainTest, NoBase) {
    TempDir dir;
    const CliRun missing = run_cli_in_process({"anagram", "кот", "--base", dir.file("none.INI")});
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.err, "litomer-cli: no word base at " + dir.file("none.INI") + "\n");
    const CliRun folder = run_cli_in_process({"stats", "--base", dir.path().string()});
    EXPECT_EQ(folder.status, 2);
    EXPECT_NE(folder.err.find("is a folder"), std::string::npos) << folder.err;
    // Without --base, the base beside the executable.
    std::filesystem::copy_file(std::string(LITOMER_TEST_DATA) + "/worked_example.ini",
                               dir.file("litomer.INI"));
    const CliRun beside = run_cli_in_process({"anagram", "тело"}, "", dir.file("litomer-cli"));
    EXPECT_EQ(lines_of(beside.out), (Words{"лето", "тело"}));
}

// Catches a batch that loses its place: each answer ends with an empty line,
// also an empty answer and an error, and the base is read once for all.
TEST_F(WorkedExample, Batch) {
    const CliRun r =
        run({"--batch"}, "anagram тело\nmask +е+о --exclude т\n\nfrob\nfrom тл?? --min 4\n");
    EXPECT_EQ(r.out, "лето\nтело\n\n\n\nлето\nтело\n\n");
    EXPECT_EQ(r.err, "litomer-cli: line 4: unknown command \"frob\" (see litomer-cli --help)\n");
    EXPECT_EQ(r.status, 2);
    const CliRun found = run({"--batch", "--yo"}, "anagram кот\nanagram ЛЕТО\n");
    EXPECT_EQ(found.out, "\nлето\nтело\n\n");
    EXPECT_EQ(found.status, 0);
    EXPECT_EQ(run({"--batch"}, "anagram кот\n").status, 1);
    const CliRun no_add = run({"--batch"}, "add кот\n");
    EXPECT_EQ(no_add.status, 2);
    EXPECT_EQ(no_add.out, "\n");
    EXPECT_EQ(run({"--batch", "anagram", "кот"}).status, 2);
}

// Catches help that is missing for a command or lacks examples.
TEST(CliMainTest, HelpForTheProgramAndEachCommand) {
    const CliRun all = run_cli_in_process({"--help"});
    EXPECT_EQ(all.status, 0);
    EXPECT_NE(all.out.find("Examples:"), std::string::npos);
    for (const char* command :
         {"anagram", "letters", "mask", "query", "from", "add", "import", "stats", "grammar"}) {
        const CliRun r = run_cli_in_process({command, "--help"});
        EXPECT_EQ(r.status, 0) << command;
        EXPECT_EQ(r.out.rfind(std::string("Usage: litomer-cli ") + command, 0), 0u) << r.out;
        EXPECT_NE(r.out.find("litomer-cli " + std::string(command) + " "), std::string::npos)
            << command << " has no example";
        EXPECT_NE(all.out.find(std::string("  ") + command + " "), std::string::npos) << command;
    }
}

// Catches messages that leave the user guessing: a section name that is no
// number without the file and the section, a base behind a loop of links
// reported as missing.
TEST_F(WorkedExample, MessagesSayWhereAndWhy) {
    write_bytes(path, read_bytes(path) + "[abc]\r\n");
    CliRun r = run({"anagram", "кот"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "litomer-cli: " + path +
                         ": the section [abc] has no word length before \"_\": 'abc' is not a "
                         "valid integer value\n");
    r = run_cli_in_process({"--batch", "--base", path}, "letters о\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("line 1: " + path + ": the section [abc]"), std::string::npos) << r.err;

    std::filesystem::create_symlink(dir.file("b.INI"), dir.file("a.INI"));
    std::filesystem::create_symlink(dir.file("a.INI"), dir.file("b.INI"));
    r = run_cli_in_process({"anagram", "кот", "--base", dir.file("a.INI")});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "litomer-cli: cannot open the word base " + dir.file("a.INI") + ": " +
                         std::strerror(ELOOP) + "\n");
}

// Catches a missing --version, and "import -" refused instead of reading the
// list from the standard input.
TEST_F(WorkedExample, VersionAndAnImportFromTheStandardInput) {
    CliRun r = run_cli_in_process({"--version"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, std::string("litomer-cli ") + LITOMER_VERSION + "\n");
    r = run({"import", "-"}, "кот\r\nёж\n\nнью йорк\nлето\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("read 5 lines: 2 added, 1 already there, 2 not storable"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(run({"anagram", "жё"}).out, "ёж\n") << "read as UTF-8";
    r = run({"import", "-"},
            "\xEF\xBB\xBF"
            "кит\n");
    EXPECT_EQ(run({"anagram", "тик"}).out, "кит\n") << "a byte order mark too";
}

// Catches ё and е mixed without --yo, or kept apart with it, in each search
// that takes it.
TEST(CliMainTest, YoReadAsE) {
    TempDir dir;
    const std::string path = dir.file("litomer.INI");
    ASSERT_EQ(
        run_cli_in_process({"add", "ёлка", "елка", "ЕЖ", "ёж", "Клёст", "--base", path}).status, 0);
    struct Case {
        Args args;
        Words words;
    } cases[] = {
        {{"anagram", "елка"}, {"елка"}},
        {{"anagram", "елка", "--yo"}, {"ёлка", "елка"}},
        {{"anagram", "ёлка", "--yo"}, {"ёлка", "елка"}},
        {{"anagram", "ёж"}, {"ёж"}},
        {{"letters", "ё"}, {"ёж", "ёлка", "клёст"}},
        {{"letters", "е", "--yo"}, {"ёж", "еж", "елка", "ёлка", "клёст"}},  // keys last to first
        {{"mask", "+ж"}, {"еж", "ёж"}},
        {{"mask", "е+", "--yo"}, {"еж", "ёж"}},
        {{"mask", "ё+"}, {"ёж"}},
        {{"mask", "*е*"}, {"еж", "елка"}},
        {{"mask", "*ё*", "--yo"}, {"еж", "ёж", "ёлка", "елка", "клёст"}},
        {{"from", "клесто"}, {}},
        {{"from", "клесто", "--yo", "--min", "3"}, {"клёст"}},
        {{"from", "ж?"}, {"еж", "ёж"}},
        // A pattern without unknown letters lists the word's anagrams, with
        // --yo too, and --exclude plays no part either way.
        {{"mask", "алке"}, {"елка"}},
        {{"mask", "алке", "--yo"}, {"ёлка", "елка"}},
        {{"mask", "жё", "--yo"}, {"еж", "ёж"}},
        {{"mask", "ёлка", "--exclude", "л"}, {"ёлка"}},
        {{"mask", "ёлка", "--exclude", "л", "--yo"}, {"ёлка", "елка"}},
        // Blanks inside the letters stay, as in the window: nothing holds them.
        {{"anagram", "е ж"}, {}},
        {{"anagram", " еж "}, {"еж"}},
        {{"mask", "е ж"}, {}},
        {{"letters", "е ж"}, {}},
    };
    for (const Case& c : cases) {
        Args args = c.args;
        args.push_back("--base");
        args.push_back(path);
        const CliRun r = run_cli_in_process(args);
        std::string line;
        for (const auto& a : c.args) line += a + " ";
        EXPECT_EQ(lines_of(r.out), c.words) << line << r.err;
    }
}

// A made-up base large enough that word order, shared keys and many buckets
// show; the command line must give exactly what the window's engines give.
class SameAsTheWindow : public ::testing::Test {
  protected:
    void SetUp() override { write_made_up_base(path, 4000, 7); }
    Words cli(Args args) {
        args.push_back("--base");
        args.push_back(path);
        const CliRun r = run_cli_in_process(args);
        EXPECT_EQ(r.status, lines_of(r.out).empty() ? 1 : 0) << r.err;
        return lines_of(r.out);
    }
    // The engine on a base object of its own, longest length as the window
    // sets it at start-up.
    int longest() {
        std::vector<std::string> sections;
        ini.ReadSections(sections);
        int longest = 0;
        for (const auto& s : sections)
            longest = std::max(longest, StrToInt(s.substr(0, s.find('_'))));
        return longest;
    }
    TempDir dir;
    std::string path = dir.file("litomer.INI");
    IniFile ini{path};
    WordBase base{ini};
};

// Catches a shared search whose words or order differ from the window's.
TEST_F(SameAsTheWindow, AnagramLettersMaskQuery) {
    const int top = longest();
    ASSERT_GT(top, 5);
    for (const char* word : {"окно", "кот", "арка", "сеть", "тиранло", "о"}) {
        WordList expected;
        base.find_anagrams(utf8_to_cp1251(word), expected);
        EXPECT_EQ(cli({"anagram", word}), to_utf8(expected)) << word;
    }
    for (const char* letters : {"о", "ка", "оот", "ёк", "тиранлос"}) {
        WordList expected;
        RecordingContext ctx;
        const std::string l = AnsiUpperCase(utf8_to_cp1251(letters));
        search_known_letters(base, l, static_cast<int>(l.size()), top, ctx, expected);
        EXPECT_EQ(cli({"letters", letters}), to_utf8(expected)) << letters;
    }
    for (const char* pattern : {"+о+", "к++", "++++а", "о+о+о", "+ё+", "++к++т"}) {
        for (const char* excluded : {"", "ь", "рс"}) {
            IncompleteWordQuery q;
            q.pattern = utf8_to_cp1251(pattern);
            q.excluded = AnsiUpperCase(utf8_to_cp1251(excluded));
            q.use_excluded = *excluded != '\0';
            WordList expected;
            RecordingContext ctx;
            search_incomplete_word(base, q, ctx, expected);
            Args args{"mask", pattern};
            if (q.use_excluded) args.insert(args.end(), {"--exclude", excluded});
            EXPECT_EQ(cli(args), to_utf8(expected)) << pattern << " " << excluded;
        }
    }
    {
        CriteriaLists lists;
        lists.add_lengths(3, 6);
        lists.add_position(utf8_to_cp1251("к"), 1, 2);
        lists.add_position(utf8_to_cp1251("а"), 0, 0);
        lists.add_count(utf8_to_cp1251("о"), 1, 2);
        const QueryPlan plan = plan_query({true, true, true}, lists, top);
        WordList expected;
        RecordingContext ctx;
        run_query(base, plan, ctx, expected);
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(
            cli({"query", "--length", "3-6", "--pos", "к@1-2", "--pos", "а@0", "--count", "о@1-2"}),
            to_utf8(expected));
    }
}

// Catches the new searches disagreeing with a plain check of every word: from
// and blank anagrams against letter counts, star patterns against a regex-like
// reading.
TEST_F(SameAsTheWindow, NewSearchesAgainstEveryWord) {
    WordList all;
    RecordingContext ctx;
    search_known_letters(base, "", 0, longest(), ctx, all);  // every word
    ASSERT_GT(all.size(), 1000u);
    auto fits = [](std::string_view word, std::string letters, int blanks) {
        for (char c : word) {
            const size_t at = letters.find(c);
            if (at != std::string::npos) {
                letters.erase(at, 1);
            } else if (blanks-- <= 0) {
                return false;
            }
        }
        return true;
    };
    struct Case {
        const char* letters;
        int blanks;
    } cases[] = {{"котел", 0}, {"аекотрли", 1}, {"оо", 2}, {"нитка", 1}};
    for (const Case& c : cases) {
        const std::string letters = utf8_to_cp1251(c.letters);
        std::multiset<std::string> expected_from, expected_anagram;
        for (const std::string_view w : all) {
            if (!fits(w, letters, c.blanks)) continue;
            expected_from.insert(cp1251_to_utf8(w));
            if (w.size() == letters.size() + static_cast<size_t>(c.blanks))
                expected_anagram.insert(cp1251_to_utf8(w));
        }
        const std::string rack = c.letters + std::string(static_cast<size_t>(c.blanks), '?');
        const Words from = cli({"from", rack});
        EXPECT_EQ(std::multiset<std::string>(from.begin(), from.end()), expected_from) << rack;
        for (size_t i = 1; i < from.size(); ++i)
            EXPECT_GE(utf8_to_cp1251(from[i - 1]).size(), utf8_to_cp1251(from[i]).size());
        const Words anagram = cli({"anagram", rack});
        EXPECT_EQ(std::multiset<std::string>(anagram.begin(), anagram.end()), expected_anagram)
            << rack;
    }
    std::multiset<std::string> ending, starting_and_ending;
    const std::string ok = utf8_to_cp1251("ок"), a = utf8_to_cp1251("а");
    for (const std::string_view w : all) {
        if (w.size() >= 2 && w.compare(w.size() - 2, 2, ok) == 0) ending.insert(cp1251_to_utf8(w));
        if (w.size() >= 2 && w.front() == a[0] && w.back() == a[0])
            starting_and_ending.insert(cp1251_to_utf8(w));
    }
    const Words star_front = cli({"mask", "*ок"});
    EXPECT_EQ(std::multiset<std::string>(star_front.begin(), star_front.end()), ending);
    const Words star_middle = cli({"mask", "а*а"});
    EXPECT_EQ(std::multiset<std::string>(star_middle.begin(), star_middle.end()),
              starting_and_ending);
}

}  // namespace
