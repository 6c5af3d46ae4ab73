#include "support/Cp1251Printer.h"

#include <sys/stat.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

#include "app/TForm1.h"
#include "base/WriteBatch.h"
#include "support/BoxRecorder.h"
#include "tests/app/Form1Fixture.h"
#include "text/Text.h"

namespace litomer {
namespace {

using namespace litomer::literals;
using test::boxes;
using Texts = std::vector<std::string>;

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void write_file(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::vector<int> range_maxima(TForm1& f) {
    return {f.CSpinEdit6.MaxValue(),  f.CSpinEdit7.MaxValue(),  f.CSpinEdit10.MaxValue(),
            f.CSpinEdit11.MaxValue(), f.CSpinEdit12.MaxValue(), f.CSpinEdit13.MaxValue()};
}

const std::string kReady = "База готова) неломай ее ^_^"_w;

class StartUpTest : public testing::Test, public test::Form1Fixture {};

TEST_F(StartUpTest, FirstStartCreatesTheBaseAndSaysSoOnce) {
    TForm1& f = start_program();
    EXPECT_EQ(boxes().messages, Texts{kReady});
    EXPECT_TRUE(boxes().errors.empty());
    EXPECT_EQ(f.StatusBar1.Panels(0).Text(), "База: 4"_w);
    EXPECT_EQ(range_maxima(f), std::vector<int>(6, 11));
    EXPECT_EQ(f.CSpinEdit6.Value(), 1);  // update_ml writes the maxima only
    EXPECT_EQ(f.Button6.Caption(), "Загрузить из файла \"add.ini\" список слов"_w);

    IniFile& ini = state().ini;
    EXPECT_EQ(ini.ReadString("0_0", "developer"), "Литомер team"_w);
    EXPECT_EQ(ini.ReadString("0_0", "site(2010)"), "https://litomer.example");
    EXPECT_EQ(ini.ReadString("0_0", "about"), "Программа литомер полезна всем))"_w);
    EXPECT_EQ(ini.ReadString("0_0", "language"), "Слово за слово"_w);
    WordList found;
    state().base.find_anagrams("ПРОГРАММИСТ"_w, found);
    EXPECT_EQ(found, Texts{"программист"_w});
}

TEST_F(StartUpTest, SecondStartShowsNoMessageAndKeepsTheFile) {
    start_program();
    const std::string first = read_file(base_path());
    boxes().clear();
    TForm1& f = start_program();
    EXPECT_TRUE(boxes().messages.empty());
    EXPECT_EQ(f.StatusBar1.Panels(0).Text(), "База: 4"_w);
    EXPECT_EQ(read_file(base_path()), first);
}

// Changes a started base by hand, starts again, and looks at what start-up
// makes of it.
TEST_F(StartUpTest, StartOnAHandChangedBase) {
    struct Case {
        const char* what;
        std::function<void(Form1Fixture&)> change;
        bool message;
        std::string panel0;
        int maximum;
    } cases[] = {
        {"a seed word removed by hand",
         [](Form1Fixture& t) {
             std::string text = read_file(t.base_path());
             const std::string entry = "=ТРОВИЛ"_w;
             const size_t at = text.find(entry);
             ASSERT_NE(at, std::string::npos);
             const size_t begin = text.rfind('\n', at) + 1;
             text.erase(begin, text.find('\n', at) + 1 - begin);
             write_file(t.base_path(), text);
         },
         true, "База: 4"_w, 11},
        {"two anagrams under one key",
         [](Form1Fixture& t) {
             t.state().base.add_word("ЛЕТО"_w);
             t.state().base.add_word("ТЕЛО"_w);
         },
         false, "База: 5"_w, 11},
        {"an empty hand-made section 12_0",
         [](Form1Fixture& t) {
             write_file(t.base_path(), read_file(t.base_path()) + "[12_0]\r\n");
         },
         false, "База: 4"_w, 12},
        {"a blank and a comment line",
         [](Form1Fixture& t) {
             write_file(t.base_path(), read_file(t.base_path()) + "\r\n; note\r\n");
         },
         false, "База: 6"_w, 11},
        // Catches a hand-made section number taken as a word length: tables of
        // gigabytes, a signed overflow, searches over two billion lengths.
        {"a section [2147483647_0]",
         [](Form1Fixture& t) {
             write_file(t.base_path(), read_file(t.base_path()) + "[2147483647_0]\r\nА=Б\r\n"_w);
         },
         false, "База: 5"_w, 11},
        {"a section [999999999_0]",
         [](Form1Fixture& t) {
             write_file(t.base_path(), read_file(t.base_path()) + "[999999999_0]\r\nА=Б\r\n"_w);
         },
         false, "База: 5"_w, 11},
        {"a section [99999999_0]",
         [](Form1Fixture& t) {
             write_file(t.base_path(), read_file(t.base_path()) + "[99999999_0]\r\nА=Б\r\n"_w);
         },
         false, "База: 5"_w, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_file(base_path(), "");
        std::remove(base_path().c_str());
        start_program();
        c.change(*this);
        boxes().clear();
        TForm1& f = start_program();
        EXPECT_EQ(boxes().messages, c.message ? Texts{kReady} : Texts{});
        EXPECT_TRUE(boxes().errors.empty());
        EXPECT_EQ(f.StatusBar1.Panels(0).Text(), c.panel0);
        EXPECT_EQ(range_maxima(f), std::vector<int>(6, c.maximum));
    }
}

TEST_F(StartUpTest, UnwritableFolderShowsTheErrorAndKeepsTheDesignTexts) {
    // A path below a plain file cannot be written, whoever runs the test.
    const std::string blocker = folder() + "/file";
    write_file(blocker, "x");
    const std::string path = blocker + "/litomer.INI";
    TForm1& f = start_program_at(path);
    EXPECT_EQ(boxes().errors, Texts{"Unable to write to " + path});
    EXPECT_TRUE(boxes().messages.empty());
    EXPECT_EQ(f.StatusBar1.Panels(0).Text(), "");
    EXPECT_EQ(range_maxima(f), std::vector<int>(6, 999));
    EXPECT_EQ(f.Caption(), "-=ЛИТОМЕР=-"_w);
}

// A base that is there but cannot be read: before, it was taken as empty and
// start-up wrote the seed words over it (a FIFO blocked start-up for ever).
TEST_F(StartUpTest, AnUnreadableBaseIsShownAsAnErrorAndNeverWrittenOver) {
    ASSERT_EQ(::mkfifo(base_path().c_str(), 0600), 0);
    TForm1& f = start_program();
    const std::string error = "Unable to read " + base_path() + ": not a regular file";
    EXPECT_EQ(boxes().errors, Texts{error});
    EXPECT_TRUE(boxes().messages.empty());
    EXPECT_EQ(f.StatusBar1.Panels(0).Text(), "");
    EXPECT_EQ(range_maxima(f), std::vector<int>(6, 999));
    // The window works on an empty base that refuses every write.
    WordList found;
    EXPECT_EQ(state().base.find_anagrams("ПРИМЕР"_w, found), 0);
    try {
        state().base.add_word("ЛЕТО"_w);
        ADD_FAILURE() << "no error";
    } catch (const EIniFileException& e) {
        EXPECT_EQ(e.message(), error);
    }
    struct stat st {};
    ASSERT_EQ(::stat(base_path().c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(StartUpTest, ASectionNameWithoutANumberStopsStartUp) {
    write_file(base_path(), "[abc_0]\r\nX=Y\r\n");
    TForm1& f = start_program();
    EXPECT_EQ(boxes().errors, Texts{"'abc' is not a valid integer value"});
    EXPECT_EQ(f.StatusBar1.Panels(0).Text(), "");
    EXPECT_EQ(range_maxima(f), std::vector<int>(6, 999));
}

TEST_F(StartUpTest, ClosingTheWindowClearsTheRunningFlag) {
    TForm1& f = start_program();
    f.Show();
    f.start(TForm1::kKnownLetters);
    ASSERT_TRUE(state().running);
    f.Close();
    EXPECT_FALSE(state().running);
}

// Catches a window that never indexes the keys while it waits, or does it
// during a run: after start-up every key length gets indexed on idle time,
// and not while a search runs.
TEST_F(StartUpTest, TheKeysAreIndexedWhileTheWindowWaitsAndNotDuringARun) {
    std::string base = "[0_0]\r\nabout=x\r\n";
    for (int length = 2; length <= 4; ++length) {
        base += "[" + std::to_string(length) + "_0]\r\n";
        for (int i = 0; i < 3; ++i) {
            const std::string key = std::string(1, static_cast<char>('A' + i)) +
                                    std::string(static_cast<size_t>(length - 1), 'Z');
            base += key + "=" + key + "\r\n";
        }
    }
    write_file(base_path(), base);
    auto wait = [](int ms) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    };
    TForm1& f = start_program();
    f.Show();
    f.start(TForm1::kKnownLetters);  // a run: the window is not idle
    wait(1000);                      // time for more steps than there are key lengths
    ASSERT_TRUE(state().running);
    EXPECT_TRUE(state().ini.index_step()) << "indexed during a run";
    f.finish(TForm1::kKnownLetters);
    wait(500);
    EXPECT_FALSE(state().ini.index_step()) << "a key length left unindexed while the window waited";

    // The base changed on disk and read again (as after an import): the
    // idle time after the next run indexes it anew.
    write_file(base_path(), base + "[5_0]\r\nAZZZZ=AZZZZ\r\n");
    state().ini.refresh();
    ASSERT_TRUE(state().ini.index_step()) << "the file was not read again";
    f.start(TForm1::kKnownLetters);
    f.finish(TForm1::kKnownLetters);
    wait(500);
    EXPECT_FALSE(state().ini.index_step()) << "the base read again was left unindexed";

    // A batch of more than 8 MiB of new lines (a large import) leaves a
    // reading of the file it wrote under way: the idle time after the run
    // finishes it, then indexes what it read.
    {
        const std::string letters = "АБВГДЕЖЗИКЛМНОПРСТУФХЦЧШЩЫЭЮЯ"_w;
        WriteBatch batch(state().base, std::chrono::hours(1));
        std::string word(8, ' ');
        for (size_t n = 0; n < 500000; ++n) {
            size_t v = n;
            for (char& c : word) {
                c = letters[v % letters.size()];
                v /= letters.size();
            }
            state().base.add_word(word);
        }
        batch.close();
    }
    ASSERT_TRUE(state().ini.index_step()) << "no reading under way after the batch";
    f.start(TForm1::kImport);
    f.finish(TForm1::kImport);
    wait(700);
    EXPECT_FALSE(state().ini.index_step()) << "the reading after the batch was left unfinished";
    WordList found;
    state().base.find_anagrams("ААААААБА"_w, found);
    EXPECT_EQ(found,
              (std::vector<std::string>{"бааааааа"_w, "абаааааа"_w, "аабааааа"_w, "ааабаааа"_w}));
}

}  // namespace
}  // namespace litomer
