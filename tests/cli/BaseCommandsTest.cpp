#include "tests/cli/CliTestSupport.h"  // first: before GoogleTest

#include "cli/BaseCommands.h"

#include "cli/CliError.h"
#include "tests/base/FaultyFileSystem.h"
#include "tests/search/SearchTestSupport.h"

using namespace litomer;
using namespace litomer::test;

namespace {

// Catches an add that stores a word the base cannot hold, reports a word
// already there as added, or fails on a base not made yet.
TEST(BaseCommandsTest, AddWords) {
    TempDir dir;
    const std::string path = dir.file("new/litomer.INI");  // folder made for it
    EXPECT_EQ(run_cli_in_process({"add", "кот", "Кит", "--base", path}).status, 0);
    const CliRun again = run_cli_in_process({"add", "КОТ", "--base", path});
    EXPECT_EQ(again.status, 1);
    const CliRun refused =
        run_cli_in_process({"add", "к|т", "пёс", "a=b", "  ", "\u2124", "--base", path});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(lines_of(refused.err),
              (Words{"litomer-cli: cannot store \"к|т\"", "litomer-cli: cannot store \"a=b\"",
                     "litomer-cli: cannot store \"  \"", "litomer-cli: cannot store \"\u2124\""}));
    EXPECT_EQ(lines_of(run_cli_in_process({"from", "котпёси", "--base", path}).out),
              (Words{"кот", "кит", "пёс"}));
    const std::string bytes = read_bytes(path);
    EXPECT_EQ(bytes.find('?'), std::string::npos);
}

// Catches an import that loses lines, stores a line twice, or counts wrongly.
TEST(BaseCommandsTest, ImportAList) {
    TempDir dir;
    const std::string list = dir.file("list.txt");
    write_bytes(list, utf8_to_cp1251("кот\r\nток\nкот\n\n a|b \nлето\r\n"));
    cli::OpenBase base(dir.file("litomer.INI"));
    cli::CliRunContext ctx;
    std::ostringstream err;
    cli::clear_stop();
    const cli::AddReport r =
        cli::import_words(base, AddFileText(list), ctx, cli::ImportProgress::none, err);
    EXPECT_EQ(r.lines, 6);
    EXPECT_EQ(r.added, 3);
    EXPECT_EQ(r.refused, 2);
    EXPECT_FALSE(r.stopped);
    EXPECT_EQ(
        lines_of(run_cli_in_process({"from", "котел", "--base", dir.file("litomer.INI")}).out),
        (Words{"лето", "кот", "ток"}));
}

// Catches a stopped import that leaves its words unwritten, writes a torn
// base, or goes on past the stop.
TEST(BaseCommandsTest, ImportStoppedKeepsWhatWasAdded) {
    TempDir dir;
    const std::string list = dir.file("list.txt");
    write_bytes(list, utf8_to_cp1251("кот\nток\nкит\nлето\n"));
    const std::string path = dir.file("litomer.INI");
    {
        cli::OpenBase base(path);
        RecordingContext ctx;
        ctx.stop_at = 3;  // before the third line
        std::ostringstream err;
        const cli::AddReport r =
            cli::import_words(base, AddFileText(list), ctx, cli::ImportProgress::none, err);
        EXPECT_TRUE(r.stopped);
        EXPECT_EQ(r.lines, 2);
        EXPECT_EQ(r.added, 2);
    }
    // A fresh reader sees exactly the two words, in a well-formed base.
    EXPECT_EQ(read_bytes(path), utf8_to_cp1251("[3_0]\r\nКОТ=КОТ|ТОК\r\n"));
}

// Catches an import whose write fails and leaves the user to believe the
// progress lines (words added in memory) or a vague "the words it wrote":
// the error must tell how many words of the list the file holds, and the
// file must hold exactly those. The second write of the base fails (its
// rename), after the first one wrote the words added by then.
TEST(BaseCommandsTest, AFailedWriteTellsHowManyWordsTheFileHolds) {
    TempDir dir;
    const std::string list = dir.file("list.txt");
    std::string words;
    const std::string letters = utf8_to_cp1251("абвгдежзиклмнопрстуфхцчшщыэюя");
    for (int i = 0; i < 3000; ++i)  // 3000 different words of three letters
        words += std::string{letters[i % 29], letters[i / 29 % 29], letters[i / 841 % 29], '\n'};
    write_bytes(list, words);
    const std::string path = dir.file("litomer.INI");
    std::string message;
    {
        FaultyFileSystem fs;
        fs.fail(FaultyFileSystem::kRename, 2, ENOSPC, true);
        cli::OpenBase base(path, fs);
        cli::CliRunContext ctx;
        std::ostringstream err;
        cli::clear_stop();
        try {
            cli::import_words(base, AddFileText(list), ctx, cli::ImportProgress::none, err);
        } catch (const cli::CliError& e) {
            message = e.what();
        }
    }
    const long long told = words_told_written(message);
    ASSERT_GE(told, 0) << "no failure, or not told: " << message;
    EXPECT_NE(message.find(" of the list w"), std::string::npos) << message;
    EXPECT_GT(told, 0);
    EXPECT_LT(told, 3000);
    // A fresh reader of the file finds exactly that many words.
    EXPECT_EQ(words_in_base(path), told);
}

// Catches progress written to a pipe as a terminal bar, or a bar without its
// closing line break.
TEST(BaseCommandsTest, ImportProgressKinds) {
    TempDir dir;
    const std::string list = dir.file("list.txt");
    write_bytes(list, "a\nb\n");
    for (auto kind : {cli::ImportProgress::bar, cli::ImportProgress::count}) {
        cli::OpenBase base(dir.file(kind == cli::ImportProgress::bar ? "b1.INI" : "b2.INI"));
        cli::CliRunContext ctx;
        std::ostringstream err;
        cli::import_words(base, AddFileText(list), ctx, kind, err);
        if (kind == cli::ImportProgress::bar) {
            EXPECT_EQ(err.str().rfind("\r[", 0), 0u) << err.str();
            EXPECT_EQ(err.str().back(), '\n');
        } else {
            EXPECT_EQ(err.str().find('\r'), std::string::npos) << err.str();
        }
    }
}

}  // namespace
