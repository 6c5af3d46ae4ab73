#include "support/Cp1251Printer.h"
// (the printer comes before the rest of GoogleTest)
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>

#include "base/AddFile.h"
#include "base/IniFile.h"
#include "base/WordBase.h"
#include "tests/handlers/HandlerFixture.h"
#include "ui/TApplication.h"

namespace litomer::test {
namespace {

using namespace litomer::literals;

const std::string kDone = "Заливка слов из фила add.ini выполнена"_w;
const std::string kIdle3 = "Программа для работы со словами)"_w;

// The add file is looked up in the working directory: each test works in a
// folder of its own, not the one beside the base.
class ImportHandlersTest : public HandlerFixture {
  protected:
    void SetUp() override {
        HandlerFixture::SetUp();
        old_cwd_ = std::filesystem::current_path();
        std::filesystem::create_directory(work_);
        std::filesystem::current_path(work_);
    }
    void TearDown() override {
        std::filesystem::current_path(old_cwd_);
        std::filesystem::remove_all(work_);
    }
    void write_add_file(const std::string& bytes) { write_file("add.ini", bytes); }

    // The texts status panel 3 showed while the import ran.
    std::vector<std::string> import_with_progress() {
        std::vector<std::string> texts;
        f().StatusBar1.Panels(3).OnTextChanged = [&](const std::string& t) { texts.push_back(t); };
        f().Button6.Click();
        f().StatusBar1.Panels(3).OnTextChanged = nullptr;
        return texts;
    }

  private:
    std::filesystem::path old_cwd_;
    std::filesystem::path work_ = std::filesystem::path(folder()) / "work";
};

TEST_F(ImportHandlersTest, ThreeNewWordsTwice) {
    write_add_file("кит\r\nсом\r\nёрш\r\n"_w);
    auto texts = import_with_progress();
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[texts.size() - 2], "Из: 3 Залил: 3 Есть: 0"_w);
    EXPECT_EQ(panel(3), kIdle3);
    EXPECT_EQ(boxes().messages, Texts{kDone});
    EXPECT_EQ(f().GroupBox1.Caption(), "Результат поиска(0)"_w);
    EXPECT_NE(read_file(base_path()).find("ЁРШ=ЁРШ"_w), std::string::npos);

    boxes().clear();
    texts = import_with_progress();
    EXPECT_EQ(texts[texts.size() - 2], "Из: 3 Залил: 0 Есть: 3"_w);
    EXPECT_EQ(boxes().messages, Texts{kDone});
}

// The pump's clock in the progress test: each reading moves it by the step.
std::chrono::milliseconds clock_step{0};
std::chrono::steady_clock::time_point stepping_now;
std::chrono::steady_clock::time_point stepping_clock() {
    stepping_now += clock_step;
    return stepping_now;
}

// The progress text is made only for the lines after which the window pumps
// (nothing is painted in between), and once after the last line. Catches a
// text left stale at a pump, final counts that never reach the panel when no
// pump follows the last line, and an import that stops pumping after its
// first line however the clock runs.
TEST_F(ImportHandlersTest, TheCountsAreShownAtEveryPumpAndAfterTheLastLine) {
    using namespace std::chrono_literals;
    struct RestoreClock {
        ~RestoreClock() { ui::Application->setClock(nullptr); }
    } restore;
    ui::Application->setClock(&stepping_clock);
    // 100 lines, every tenth of them blank (not added).
    std::string list;
    for (int i = 1; i <= 100; ++i)
        list += (i % 10 == 0 ? std::string() : "слово"_w + IntToStr(i)) + "\r\n";
    write_add_file(list);
    const std::string first = "Из: 100 Залил: 1 Есть: 0"_w, last = "Из: 100 Залил: 90 Есть: 10"_w;
    const std::string idle = panel(3);
    // What panel 3 holds at each pump, read by a queued call that queues
    // itself again (a call queued while events are processed waits for the
    // next pump); a text the same as the one before is not listed again.
    std::vector<std::string> at_pumps;
    bool watching = false;
    QObject receiver;
    std::function<void()> watch = [&] {
        if (!watching) return;
        if (at_pumps.empty() || at_pumps.back() != panel(3)) at_pumps.push_back(panel(3));
        QMetaObject::invokeMethod(&receiver, watch, Qt::QueuedConnection);
    };
    for (const auto step : {1h, 0h}) {
        SCOPED_TRACE(step == 0h ? "a clock that stands still" : "a pump due after every line");
        std::filesystem::remove(base_path());
        clock_step = step;
        at_pumps.clear();
        watching = true;
        QMetaObject::invokeMethod(&receiver, watch, Qt::QueuedConnection);
        std::vector<std::string> texts = import_with_progress();
        watching = false;
        QCoreApplication::processEvents();
        ASSERT_GE(texts.size(), 3u);
        EXPECT_EQ(texts.back(), idle);
        texts.pop_back();
        EXPECT_EQ(texts.front(), first);  // the run's first pump is forced
        EXPECT_EQ(texts.back(), last);
        if (step == 0h) {
            EXPECT_EQ(texts.size(), 2u);
        } else {
            // Pumps in between, each showing the counts made for it.
            EXPECT_GT(texts.size(), 3u);
            // The watch may see the idle text once more when the run ends.
            if (!at_pumps.empty() && at_pumps.back() == idle) at_pumps.pop_back();
            EXPECT_EQ(at_pumps, texts);
        }
    }
}

// A write of the base that an import begins goes in steps of about a MiB,
// one a line; the window pumps between them. Catches steps that add up
// between two pumps (the clock was read only once in a number of lines):
// the pumps during the write of a base of several MiB must each see its new
// version a step longer.
TEST_F(ImportHandlersTest, TheWindowPumpsBetweenTheStepsOfAWrite) {
    using namespace std::chrono_literals;
    struct RestoreClock {
        ~RestoreClock() { ui::Application->setClock(nullptr); }
    } restore;
    {
        // A base of about 4 MiB, written before the program starts.
        end_program();
        IniFile ini(base_path());
        WordBase base(ini);
        base.begin_batch();
        for (int i = 0; i < 220000; ++i) base.add_word("переписывание"_w + IntToStr(i));
        base.end_batch();
    }
    start_program();
    ASSERT_GT(std::filesystem::file_size(base_path()), size_t{3} << 20);
    std::string list;
    for (int i = 0; i < 300; ++i) list += "кот"_w + IntToStr(i) + "\r\n";
    write_add_file(list);
    // The size of the new version at each pump that finds one being written
    // while lines are still added (the last write, once they all are, has
    // its pumps anyway).
    const std::string name = std::filesystem::path(base_path()).filename().string() + ".";
    const std::string last = "Из: 300 Залил: 300 Есть: 0"_w;
    std::vector<uintmax_t> sizes;
    bool watching = true;
    QObject receiver;
    std::function<void()> watch = [&] {
        if (!watching) return;
        if (panel(3) == last) return;
        for (const auto& e : std::filesystem::directory_iterator(folder()))
            if (e.path().filename().string().rfind(name, 0) == 0 && e.file_size() > 0 &&
                (sizes.empty() || sizes.back() != e.file_size()))
                sizes.push_back(e.file_size());
        QMetaObject::invokeMethod(&receiver, watch, Qt::QueuedConnection);
    };
    QMetaObject::invokeMethod(&receiver, watch, Qt::QueuedConnection);
    clock_step = 1h;  // a pump is due whenever asked
    ui::Application->setClock(&stepping_clock);
    f().Button6.Click();
    watching = false;
    EXPECT_EQ(boxes().messages, Texts{kDone});
    ASSERT_GE(sizes.size(), 3u);
    EXPECT_TRUE(std::is_sorted(sizes.begin(), sizes.end()));
}

TEST_F(ImportHandlersTest, LineEndsOfEveryKindBlankLinesAndAnEmptyFile) {
    struct Case {
        std::string bytes;
        const char* last_progress;
    } cases[] = {
        {"а1\rа2\rа3"_w, "Из: 3 Залил: 3 Есть: 0"},
        {"б1\nб2\n\nб3\n"_w, "Из: 4 Залил: 3 Есть: 1"},  // the blank line is no word
        {"в1\r\nв2\r\n   \r\n"_w, "Из: 3 Залил: 2 Есть: 1"},
    };
    for (const auto& c : cases) {
        write_add_file(c.bytes);
        auto texts = import_with_progress();
        ASSERT_GE(texts.size(), 2u);
        EXPECT_EQ(texts[texts.size() - 2], utf8_to_cp1251(c.last_progress));
    }
    boxes().clear();
    write_add_file("");
    f().Button6.Click();
    EXPECT_EQ(boxes().messages, Texts{kDone});
    EXPECT_FALSE(state().running);
}

TEST_F(ImportHandlersTest, MissingFileIsErrorFive) {
    f().Button6.Click();
    EXPECT_EQ(panel(2), "Ошибка(5)"_w);
    EXPECT_FALSE(state().running);
    EXPECT_TRUE(boxes().messages.empty());
    // Beside the base does not count: only the working directory does.
    write_file(std::filesystem::path(base_path()).parent_path() / "add.ini", "кит\r\n"_w);
    f().Button6.Click();
    EXPECT_EQ(panel(2), "Ошибка(5)"_w);
}

TEST_F(ImportHandlersTest, StopKeepsTheWordsAddedSoFarWithoutAMessage) {
    std::string text;
    for (int i = 0; i < 200; ++i) text += "слово"_w + IntToStr(i) + "\r\n";
    write_add_file(text);
    // The add file vanishes before "Стоп" is pressed: the press still stops.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [this] {
            std::filesystem::remove("add.ini");
            f().Button6.Click();
        },
        Qt::QueuedConnection);
    f().Button6.Click();
    expect_idle_after_stop(f().Button6, "Загрузить из файла \"add.ini\" список слов"_w);
    EXPECT_TRUE(boxes().messages.empty());
    EXPECT_EQ(panel(3), kIdle3);
    const std::string base = read_file(base_path());
    EXPECT_NE(base.find("СЛОВО0"_w), std::string::npos) << "the first word went in before the stop";
    EXPECT_EQ(base.find("СЛОВО199"_w), std::string::npos);
}

// A large list is read with the window answering: "Стоп" pressed while it is
// read ends the run before its first word, with no message.
TEST_F(ImportHandlersTest, AStopWhileALargeListIsReadAddsNothing) {
    std::string text;
    for (int i = 0; text.size() < AddFileText::kPiece * AddFileText::kPiecesBetween + 1; ++i)
        text += "слово"_w + IntToStr(i) + "\r\n";
    write_add_file(text);
    bool pressed = false;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [&] {
            pressed = true;
            f().Button6.Click();
        },
        Qt::QueuedConnection);
    f().Button6.Click();
    ASSERT_TRUE(pressed) << "the window did not answer while the list was read";
    expect_idle_after_stop(f().Button6, "Загрузить из файла \"add.ini\" список слов"_w);
    EXPECT_TRUE(boxes().messages.empty());
    EXPECT_TRUE(boxes().errors.empty());
    EXPECT_EQ(panel(3), kIdle3) << "no counts: no word was taken";
    EXPECT_EQ(read_file(base_path()).find("СЛОВО0"_w), std::string::npos);
}

TEST_F(ImportHandlersTest, AnUnreadableFileEndsTheRunWithTheErrorBox) {
    std::filesystem::create_directory("add.ini");
    ui::Application->dispatch([this] { f().Button6.Click(); });
    ASSERT_EQ(boxes().errors.size(), 1u);
    EXPECT_FALSE(state().running);
    EXPECT_EQ(f().Button6.Caption(), "Загрузить из файла \"add.ini\" список слов"_w);
    EXPECT_TRUE(f().Button2.Enabled());
}

// Catches lines that the base cannot hold being stored (or breaking the file):
// each is counted as not added.
TEST_F(ImportHandlersTest, LinesTheBaseCannotHoldCountAsNotAdded) {
    write_add_file("кит\r\n[[\r\n;\r\nко\x7Fт\r\n"_w +
                   std::string(WordBase::kMaxWordLength + 1, '\xE0') + "\r\nсом\r\n"_w);
    auto texts = import_with_progress();
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[texts.size() - 2], "Из: 6 Залил: 2 Есть: 4"_w);
    const std::string base = read_file(base_path());
    EXPECT_NE(base.find("МОС=СОМ"_w), std::string::npos);
    EXPECT_EQ(base.find("[["), std::string::npos);
    EXPECT_EQ(boxes().messages, Texts{kDone});
}

// Catches a UTF-8 list stored as garbage words ("РїСЂРёРјРµСЂ") that look added.
TEST_F(ImportHandlersTest, AUtf8ListIsConvertedLineByLine) {
    write_add_file("\xEF\xBB\xBFкит\r\nёж\r\ncafé\r\n😀\r\nкит\r\n");
    auto texts = import_with_progress();
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[texts.size() - 2], "Из: 5 Залил: 2 Есть: 3"_w);
    const std::string base = read_file(base_path());
    EXPECT_NE(base.find("ИКТ=КИТ\r\n"_w), std::string::npos) << "no byte order mark in it";
    EXPECT_NE(base.find("ЁЖ=ЁЖ"_w), std::string::npos);
    EXPECT_EQ(base.find("CAF"), std::string::npos);
}

// Catches one enormous line stored as a word (every start then takes seconds
// and gigabytes).
TEST_F(ImportHandlersTest, AFiftyMegabyteLineIsNotAdded) {
    std::string text = "кит\r\n"_w;
    text.append(50u << 20, '\xE6');
    text += "\r\nсом\r\n"_w;
    write_add_file(text);
    auto texts = import_with_progress();
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[texts.size() - 2], "Из: 3 Залил: 2 Есть: 1"_w);
    EXPECT_LT(std::filesystem::file_size(base_path()), 4096u);
    EXPECT_EQ(state().base.longest_length(), 11) << "the seed words' longest";
}

// Catches an add.ini that is a FIFO freezing the window in open(): the import
// ends at once with the error box.
TEST_F(ImportHandlersTest, AFifoEndsTheImportAtOnceWithAnError) {
    ASSERT_EQ(::mkfifo("add.ini", 0600), 0);
    ::alarm(10);  // a hang fails the test instead of blocking the suite
    ui::Application->dispatch([this] { f().Button6.Click(); });
    ::alarm(0);
    ASSERT_EQ(boxes().errors.size(), 1u);
    EXPECT_NE(boxes().errors[0].find("Not a regular file"), std::string::npos);
    EXPECT_FALSE(state().running);
    EXPECT_TRUE(f().Button2.Enabled());
}

}  // namespace
}  // namespace litomer::test
