#include "support/Cp1251Printer.h"

#include "app/TForm1.h"
#include "support/BoxRecorder.h"
#include "tests/app/Form1Fixture.h"
#include "text/Text.h"
#include "ui/TApplication.h"

namespace litomer {
namespace {

using namespace litomer::literals;
using Texts = std::vector<std::string>;

// Each run and what the user works it with: the button that starts and stops
// it, and for a search the box that ends the run by emptying the search field.
struct RunCase {
    RunKind kind;
    const char* name;
    TButton TForm1::*button;
    TCheckBox TForm1::*auto_clear;
    TEdit TForm1::*field;
};

const RunCase kRuns[] = {
    {RunKind::kAnagram, "anagram", &TForm1::Button2, &TForm1::CheckBox5, &TForm1::Edit2},
    {RunKind::kKnownLetters, "known letters", &TForm1::Button4, &TForm1::CheckBox8, &TForm1::Edit5},
    {RunKind::kIncompleteWord, "incomplete word", &TForm1::Button5, &TForm1::CheckBox9,
     &TForm1::Edit6},
    {RunKind::kImport, "import", &TForm1::Button6, nullptr, nullptr},
    {RunKind::kQuery, "query", &TForm1::Button28, nullptr, nullptr},
};

// An indicator as the user sees it: its text and the area it shows in.
struct Shown {
    std::string caption;
    std::string area;
    friend bool operator==(const Shown&, const Shown&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Shown& s) {
        return out << cp1251_to_utf8(s.caption) << " in " << s.area;
    }
};
using Indicators = std::vector<Shown>;

class RunStateTest : public testing::Test, public test::Form1Fixture {
  protected:
    void SetUp() override {
        start_program();
        test::boxes().clear();
    }

    std::vector<TButton*> run_buttons() {
        TForm1& f = form();
        return {&f.Button2, &f.Button4, &f.Button5, &f.Button6, &f.Button28};
    }
    // The indicators in sight ("идет поиск", "нашел", "нету").
    Indicators shown_indicators() {
        TForm1& f = form();
        Indicators shown;
        for (ui::TLabel* l : {&f.Label1, &f.Label2, &f.Label16, &f.Label17, &f.Label18, &f.Label19,
                              &f.Label20, &f.Label21, &f.Label22}) {
            if (l->Visible()) shown.push_back({l->Caption(), l->Parent()->Name()});
        }
        for (ui::TPanel* p : {&f.Panel4, &f.Panel5, &f.Panel6}) {
            if (p->Visible()) shown.push_back({p->Caption(), p->Parent()->Name()});
        }
        return shown;
    }
    // One indicator with caption in the area of run's button; none for the
    // import, which has no indicators.
    Indicators only(const RunCase& run, const std::string& caption) {
        if (run.kind == RunKind::kImport) return {};
        return {{caption, (form().*run.button).Parent()->Name()}};
    }
    void expect_idle_buttons() {
        for (TButton* b : run_buttons()) EXPECT_TRUE(b->Enabled()) << b->Name();
        TForm1& f = form();
        for (TButton* b : {&f.Button2, &f.Button4, &f.Button5}) EXPECT_EQ(b->Caption(), "Найти"_w);
        EXPECT_EQ(f.Button6.Caption(), "Загрузить из файла \"add.ini\" список слов"_w);
        EXPECT_EQ(f.Button28.Caption(), "ИСКАТЬ По Х - Запрсу :)"_w);
    }
};

// Catches a run that leaves other run buttons usable, does not offer "Стоп"
// on its own button, shows an indicator of another area, keeps an old result
// or ends without putting the result and its count in place.
TEST_F(RunStateTest, ARunBeginsAndEndsWithItsResult) {
    for (const RunCase& run : kRuns) {
        SCOPED_TRACE(run.name);
        TForm1& f = form();
        TButton& own = f.*run.button;
        f.start(TForm1::kReset);
        f.Memo5.setLines({"старое"_w});
        f.StatusBar1.Panels(1).setText("1/2");
        f.StatusBar1.Panels(3).setText("50%");

        f.start(run.kind);
        EXPECT_TRUE(state().running);
        EXPECT_EQ(f.Memo5.LineCount(), 0);
        EXPECT_EQ(f.StatusBar1.Panels(1).Text(), "---");
        EXPECT_EQ(f.GroupBox1.Caption(), "Результат поиска"_w);
        for (TButton* b : run_buttons()) EXPECT_EQ(b->Enabled(), b == &own) << b->Name();
        EXPECT_EQ(own.Caption(), "Стоп"_w);
        EXPECT_EQ(shown_indicators(), only(run, "идет поиск"_w));

        state().results = {"лето"_w, "тело"_w, "лето"_w};
        f.start(run.kind);
        EXPECT_FALSE(state().running);
        EXPECT_TRUE(state().results.empty());
        EXPECT_EQ(f.Memo5.Lines(), (Texts{"лето"_w, "тело"_w, "лето"_w}));
        EXPECT_EQ(f.GroupBox1.Caption(), "Результат поиска(3)"_w);
        expect_idle_buttons();
        EXPECT_EQ(shown_indicators(), only(run, "нашел"_w));
        // Only the incomplete-word search shows its end in the progress panel,
        // only the import puts the status panel back.
        EXPECT_EQ(f.StatusBar1.Panels(1).Text(),
                  run.kind == RunKind::kIncompleteWord ? "(3/3)100%" : "---");
        EXPECT_EQ(f.StatusBar1.Panels(3).Text(),
                  run.kind == RunKind::kImport ? "Программа для работы со словами)"_w : "50%"_w);
    }
}

// Catches an empty result shown as found, or with no indicator at all.
TEST_F(RunStateTest, ARunThatFindsNothingShowsNotFound) {
    for (const RunCase& run : kRuns) {
        SCOPED_TRACE(run.name);
        TForm1& f = form();
        f.start(run.kind);
        f.start(run.kind);
        EXPECT_EQ(f.GroupBox1.Caption(), "Результат поиска(0)"_w);
        EXPECT_EQ(shown_indicators(), only(run, "нету"_w));
    }
}

// Catches a field emptied when its box is unticked, or kept when ticked.
TEST_F(RunStateTest, AutoClearEmptiesTheFieldAtTheEndOfARun) {
    for (const RunCase& run : kRuns) {
        if (!run.field) continue;
        SCOPED_TRACE(run.name);
        TForm1& f = form();
        TEdit& field = f.*run.field;
        TCheckBox& auto_clear = f.*run.auto_clear;
        field.setText("абв"_w);
        f.start(run.kind);
        EXPECT_EQ(field.Text(), "абв"_w);
        f.start(run.kind);
        EXPECT_EQ(field.Text(), "абв"_w);  // box unticked

        auto_clear.setChecked(true);
        f.start(run.kind);
        f.start(run.kind);
        EXPECT_EQ(field.Text(), "");
        auto_clear.setChecked(false);
    }
}

// Catches a result copied to the clipboard with the box unticked, or not copied
// (or copied without its line breaks) with it ticked.
TEST_F(RunStateTest, TheResultGoesToTheClipboardWhenAsked) {
    TForm1& f = form();
    ui::Application->setClipboardText("прежнее"_w);
    f.start(TForm1::kAnagram);
    state().results = {"лето"_w, "тело"_w};
    f.start(TForm1::kAnagram);
    EXPECT_EQ(ui::Application->ClipboardText(), "прежнее"_w);

    f.CheckBox4.setChecked(true);
    f.start(TForm1::kKnownLetters);
    state().results = {"лето"_w, "тело"_w};
    f.start(TForm1::kKnownLetters);
    EXPECT_EQ(ui::Application->ClipboardText(), "лето\r\nтело\r\n"_w);

    f.start(TForm1::kImport);
    f.start(TForm1::kImport);
    EXPECT_EQ(ui::Application->ClipboardText(), "");
}

// Catches a stopped run that presents its partial result or stays half busy.
TEST_F(RunStateTest, AStoppedRunEndsIdleWithAnEmptyMemo) {
    TForm1& f = form();
    f.CheckBox4.setChecked(true);
    f.start(TForm1::kIncompleteWord);
    state().results = {"пример"_w};
    f.start(TForm1::kIncompleteWord);  // the stop click
    f.start(TForm1::kReset);           // the outer run finds the flag clear
    EXPECT_FALSE(state().running);
    EXPECT_EQ(f.Memo5.LineCount(), 0);
    EXPECT_EQ(f.GroupBox1.Caption(), "Результат поиска"_w);
    EXPECT_EQ(f.StatusBar1.Panels(1).Text(), "---");
    EXPECT_TRUE(shown_indicators().empty());
    expect_idle_buttons();
    EXPECT_EQ(ui::Application->ClipboardText(), "пример\r\n"_w);
}

// Catches a run ended by another area's button that shows its indicator in
// the area it began in.
TEST_F(RunStateTest, AnotherKindEndsTheRunUnderItsOwnKind) {
    TForm1& f = form();
    f.start(TForm1::kQuery);
    state().results = {"тело"_w};
    f.start(TForm1::kAnagram);
    EXPECT_FALSE(state().running);
    EXPECT_EQ(shown_indicators(), (Indicators{{"нашел"_w, "GroupBox4"}}));
}

TEST_F(RunStateTest, TheMemoShowsItsDesignTextUntilTheFirstRun) {
    EXPECT_EQ(form().Memo5.Lines(), (Texts{"Двойной клик выделит "_w, "все"_w}));
}

}  // namespace
}  // namespace litomer
