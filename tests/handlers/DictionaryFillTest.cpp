#include "support/Cp1251Printer.h"
// (the printer comes before the rest of GoogleTest)
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "tests/handlers/HandlerFixture.h"

namespace litomer::test {
namespace {

using namespace litomer::literals;

const std::string kReady = "База готова) неломай ее ^_^"_w;
const std::string kDone = "Заливка слов из словаря выполнена"_w;
enum Answer { kForms, kHeadwords, kNothing };

class DictionaryFillTest : public testing::Test, public Form1Fixture {
  protected:
    void SetUp() override {
        boxes().clear();
        write_file(folder() + "/ru_RU.aff", "SET UTF-8\nSFX A Y 2\nSFX A 0 а .\nSFX A 0 ы .\n");
        write_file(folder() + "/ru_RU.dic", "2\nкот/A\nдом\n");
        dictionary = lexicon::DictionaryFiles{folder() + "/ru_RU.aff", folder() + "/ru_RU.dic"};
    }
    // Lets the posted fill run, as the message loop does once the window shows.
    static void let_window_show() { QCoreApplication::processEvents(); }

    Texts anagrams(const char* utf8) {
        WordList found;
        state().base.find_anagrams(utf8_to_cp1251(utf8), found);
        return found.strings();
    }
    const std::string& panel(int i) { return form().StatusBar1.Panels(i).Text(); }
};

// Catches a question that is missing, comes before the base's box, offers
// other answers, or whose default (a reflexive Return) changes the base.
TEST_F(DictionaryFillTest, FirstStartAsksOnceAndReturnLeavesTheBase) {
    start_program();
    EXPECT_EQ(boxes().messages, Texts{kReady});
    ASSERT_EQ(boxes().questions.size(), 1u);
    EXPECT_EQ(boxes().question_buttons[0],
              (Texts{"Все формы"_w, "Только начальные"_w, "Ничего"_w}));
    EXPECT_EQ(boxes().question_defaults[0], kNothing);
    const std::string before = read_file(base_path());
    let_window_show();
    EXPECT_EQ(boxes().messages, Texts{kReady});  // no fill, no end box
    EXPECT_EQ(read_file(base_path()), before);
    EXPECT_FALSE(state().running);
}

// Catches a question asked without a dictionary.
TEST_F(DictionaryFillTest, NoDictionaryNoQuestion) {
    dictionary.reset();
    start_program();
    EXPECT_EQ(boxes().messages, Texts{kReady});
    EXPECT_TRUE(boxes().questions.empty());
}

// Catches a fill that skips the import's run (its counts, its "Стоп", its
// end box), loses forms, or stores the wrong list; and an offer repeated
// once the base holds more than its seed words.
TEST_F(DictionaryFillTest, AllFormsFillTheBaseAsTheImportDoes) {
    boxes().answers = {kForms};
    start_program();
    EXPECT_EQ(panel(0), "База: 4"_w);
    std::vector<std::string> progress, captions;
    form().StatusBar1.Panels(3).OnTextChanged = [&](const std::string& t) {
        progress.push_back(t);
        captions.push_back(form().Button6.Caption());
    };
    let_window_show();
    form().StatusBar1.Panels(3).OnTextChanged = nullptr;
    ASSERT_GE(progress.size(), 2u);
    EXPECT_EQ(progress[progress.size() - 2], "Из: 4 Залил: 4 Есть: 0"_w);
    EXPECT_EQ(captions.front(), "Стоп"_w);
    EXPECT_EQ(boxes().messages, (Texts{kReady, kDone}));
    EXPECT_FALSE(state().running);
    EXPECT_EQ(anagrams("кота"), Texts{"кота"_w});
    EXPECT_EQ(anagrams("коты"), Texts{"коты"_w});
    EXPECT_EQ(anagrams("дом"), Texts{"дом"_w});
    EXPECT_NE(read_file(base_path()).find("КОТЫ"_w), std::string::npos);

    boxes().clear();
    start_program();  // a later start: the base holds more than its seeds
    EXPECT_TRUE(boxes().questions.empty());
    EXPECT_EQ(panel(0), "База: 8"_w);
}

// Catches headwords mixed with forms.
TEST_F(DictionaryFillTest, HeadwordsOnly) {
    boxes().answers = {kHeadwords};
    start_program();
    let_window_show();
    EXPECT_EQ(boxes().messages, (Texts{kReady, kDone}));
    EXPECT_EQ(anagrams("кот"), Texts{"кот"_w});
    EXPECT_TRUE(anagrams("кота").empty());
}

// Catches the offer not coming back at a later start while the base still
// holds only its seed words.
TEST_F(DictionaryFillTest, LaterStartWithSeedsAloneAsksAgain) {
    start_program();
    boxes().clear();
    start_program();
    EXPECT_TRUE(boxes().messages.empty());  // the base exists already
    EXPECT_EQ(boxes().questions.size(), 1u);
}

// Catches a "Стоп" that does not end the fill, or a stop that leaves the
// window running or shows the end box.
TEST_F(DictionaryFillTest, StopEndsTheFill) {
    boxes().answers = {kForms};
    start_program();
    // The click waits behind the fill; the fill's first pump delivers it.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [this] { form().Button6.Click(); }, Qt::QueuedConnection);
    let_window_show();
    EXPECT_FALSE(state().running);
    EXPECT_EQ(boxes().messages, Texts{kReady});
    EXPECT_EQ(form().Button6.Caption(), "Загрузить из файла \"add.ini\" список слов"_w);
    EXPECT_TRUE(anagrams("дом").empty());
}

// Catches a dictionary error that crosses the event loop, leaves the window
// running or writes anything.
TEST_F(DictionaryFillTest, ADictionaryErrorShowsInTheErrorBox) {
    write_file(folder() + "/ru_RU.aff", "SET KOI8-U\n");
    boxes().answers = {kForms};
    start_program();
    const std::string before = read_file(base_path());
    let_window_show();
    ASSERT_EQ(boxes().errors.size(), 1u);
    EXPECT_EQ(boxes().errors[0], utf8_to_cp1251(folder() + "/ru_RU.aff line 1: unknown character "
                                                           "set \"KOI8-U\""));
    EXPECT_FALSE(state().running);
    EXPECT_EQ(form().Button6.Caption(), "Загрузить из файла \"add.ini\" список слов"_w);
    EXPECT_EQ(read_file(base_path()), before);
}

// Catches a fill that runs on a window already closed.
TEST_F(DictionaryFillTest, AClosedWindowFillsNothing) {
    boxes().answers = {kForms};
    start_program();
    const std::string before = read_file(base_path());
    end_program();
    let_window_show();
    EXPECT_EQ(boxes().messages, Texts{kReady});
    EXPECT_EQ(read_file(base_path()), before);
}

}  // namespace
}  // namespace litomer::test
