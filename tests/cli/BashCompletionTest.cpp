#include "tests/support/Cp1251Printer.h"  // first: before GoogleTest

#include "cli/BashCompletion.h"

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "cli/CommandTable.h"
#include "tests/base/TempDir.h"
#include "tests/cli/CliTestSupport.h"

using namespace litomer;
using namespace litomer::test;
using namespace litomer::cli;

namespace {

using Words = std::set<std::string>;

// The words bash offers for the command line words, the last one being
// completed, with the installed script (the one the build made) loaded.
Words complete(const std::vector<std::string>& words) {
    TempDir dir;
    std::string script =
        "source '" + std::string(LITOMER_DOCS_DIR) + "/litomer-cli.bash' || exit 3\nCOMP_WORDS=(";
    for (const std::string& w : words) script += "'" + w + "' ";
    script += ")\nCOMP_CWORD=" + std::to_string(words.size() - 1) + "\ncd '" + dir.path().string() +
              "'\n_litomer_cli\nprintf '%s\\n' \"${COMPREPLY[@]}\"\n";
    write_bytes(dir.file("run.sh"), script);
    FILE* p = ::popen(("bash --norc --noprofile " + dir.file("run.sh")).c_str(), "r");
    EXPECT_NE(p, nullptr);
    std::string out;
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    EXPECT_EQ(::pclose(p), 0) << out;
    Words offered;
    for (const std::string& line : test::lines_of(out))
        if (!line.empty()) offered.insert(line);
    return offered;
}

// Catches a script the build made from another table than the program's.
TEST(BashCompletionTest, TheInstalledScriptIsTheTables) {
    EXPECT_EQ(read_bytes(std::string(LITOMER_DOCS_DIR) + "/litomer-cli.bash"), bash_completion());
}

// Catches a command or a command's option that completion does not offer,
// or one it offers where the program refuses it.
TEST(BashCompletionTest, OffersTheCommandsAndEachCommandsOptions) {
    Words names;
    for (const Command& c : commands()) names.insert(std::string(c.name));
    EXPECT_EQ(complete({"litomer-cli", ""}), names);
    EXPECT_EQ(complete({"litomer-cli", "an"}), (Words{"anagram"}));
    EXPECT_EQ(complete({"litomer-cli", "d"}), (Words{"dictionary"}));
    for (const Command& c : commands()) {
        Words expected = {"--base", "--help", "-h"};
        for (const CommandOption& o : c.options) expected.insert(std::string(o.name));
        EXPECT_EQ(complete({"litomer-cli", std::string(c.name), "-"}), expected) << c.name;
    }
    EXPECT_EQ(complete({"litomer-cli", "phrase", "апельсин", "--w"}), (Words{"--words", "--with"}));
}

// Catches an option's value taken for the command, and values offered
// where the user types letters or a number.
TEST(BashCompletionTest, ValuesAndOperands) {
    // The value of --base is no command: the command after it is completed.
    EXPECT_EQ(complete({"litomer-cli", "--base", "b.INI", "ph"}), (Words{"phrase"}));
    EXPECT_EQ(complete({"litomer-cli", "--base=b.INI", "st"}), (Words{"stats"}));
    EXPECT_EQ(complete({"litomer-cli", "mask", "--unknown", ""}), Words{});
    EXPECT_EQ(complete({"litomer-cli", "from", "кот", "--min", ""}), Words{});
    // Before a command: the program's own options.
    EXPECT_EQ(complete({"litomer-cli", "--b"}), (Words{"--base", "--batch"}));
    EXPECT_EQ(complete({"litomer-cli", "--v"}), (Words{"--version"}));
    // After "--" nothing is an option.
    EXPECT_EQ(complete({"litomer-cli", "--", "an"}), Words{});
}

// Catches file names not offered where a file is asked for.
TEST(BashCompletionTest, FileNamesForFiles) {
    // complete() runs in a new empty folder: put a file there through the script's cwd.
    TempDir dir;
    const std::string list = dir.file("words-list.txt");
    write_bytes(list, "кот\n");
    const std::string prefix = dir.file("words-");
    EXPECT_EQ(complete({"litomer-cli", "import", prefix}), (Words{list}));
    EXPECT_EQ(complete({"litomer-cli", "--base", prefix}), (Words{list}));
    EXPECT_EQ(complete({"litomer-cli", "dictionary", "--dic", prefix}), (Words{list}));
    EXPECT_EQ(complete({"litomer-cli", "anagram", prefix}), Words{});
}

}  // namespace
