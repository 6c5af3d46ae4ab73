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

// What start serves for one run kind (null: the kind has none).
struct Kind {
    int kind;
    TButton TForm1::*button;
    ui::TControl* (*searching)(TForm1&);
    ui::TControl* (*found)(TForm1&);
    ui::TControl* (*not_found)(TForm1&);
    TCheckBox TForm1::*auto_clear;
    TEdit TForm1::*field;
};

template <auto member>
ui::TControl* get(TForm1& f) {
    return &(f.*member);
}
ui::TControl* none(TForm1&) {
    return nullptr;
}

const Kind kKinds[] = {
    {2, &TForm1::Button2, get<&TForm1::Label20>, get<&TForm1::Label1>, get<&TForm1::Label2>,
     &TForm1::CheckBox5, &TForm1::Edit2},
    {4, &TForm1::Button4, get<&TForm1::Label21>, get<&TForm1::Label16>, get<&TForm1::Label17>,
     &TForm1::CheckBox8, &TForm1::Edit5},
    {5, &TForm1::Button5, get<&TForm1::Label22>, get<&TForm1::Label18>, get<&TForm1::Label19>,
     &TForm1::CheckBox9, &TForm1::Edit6},
    {6, &TForm1::Button6, none, none, none, nullptr, nullptr},
    {28, &TForm1::Button28, get<&TForm1::Panel6>, get<&TForm1::Panel4>, get<&TForm1::Panel5>,
     nullptr, nullptr},
};

class RunStateTest : public testing::Test, public test::Form1Fixture {
  protected:
    void SetUp() override {
        start_program();
        test::boxes().clear();
    }

    std::vector<ui::TControl*> indicators() {
        TForm1& f = form();
        return {&f.Label1,  &f.Label2,  &f.Label16, &f.Label17, &f.Label18, &f.Label19,
                &f.Label20, &f.Label21, &f.Label22, &f.Panel4,  &f.Panel5,  &f.Panel6};
    }
    std::vector<TButton*> run_buttons() {
        TForm1& f = form();
        return {&f.Button2, &f.Button4, &f.Button5, &f.Button6, &f.Button28};
    }
    std::vector<std::string> shown_indicators() {
        std::vector<std::string> names;
        for (ui::TControl* c : indicators())
            if (c->Visible()) names.push_back(c->Name());
        return names;
    }
    void expect_idle_buttons() {
        for (TButton* b : run_buttons()) EXPECT_TRUE(b->Enabled()) << b->Name();
        TForm1& f = form();
        for (TButton* b : {&f.Button2, &f.Button4, &f.Button5}) EXPECT_EQ(b->Caption(), "Найти"_w);
        EXPECT_EQ(f.Button6.Caption(), "Загрузить из файла \"add.ini\" список слов"_w);
        EXPECT_EQ(f.Button28.Caption(), "ИСКАТЬ По Х - Запрсу :)"_w);
    }
};

TEST_F(RunStateTest, ARunBeginsAndEndsWithItsResult) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.kind);
        TForm1& f = form();
        f.start(TForm1::kReset);
        f.Memo5.setLines({"старое"_w});
        f.StatusBar1.Panels(1).setText("1/2");
        f.StatusBar1.Panels(3).setText("50%");

        f.start(k.kind);
        EXPECT_TRUE(state().running);
        EXPECT_EQ(f.Memo5.LineCount(), 0);
        EXPECT_EQ(f.StatusBar1.Panels(1).Text(), "---");
        EXPECT_EQ(f.GroupBox1.Caption(), "Результат поиска"_w);
        for (TButton* b : run_buttons()) {
            const bool own = b == &(f.*k.button);
            EXPECT_EQ(b->Enabled(), own) << b->Name();
            if (own) {
                EXPECT_EQ(b->Caption(), "Стоп"_w);
            }
        }
        ui::TControl* searching = k.searching(f);
        EXPECT_EQ(shown_indicators(), searching ? Texts{searching->Name()} : Texts{});

        state().results = {"лето"_w, "тело"_w, "лето"_w};
        f.start(k.kind);
        EXPECT_FALSE(state().running);
        EXPECT_TRUE(state().results.empty());
        EXPECT_EQ(f.Memo5.Lines(), (Texts{"лето"_w, "тело"_w, "лето"_w}));
        EXPECT_EQ(f.GroupBox1.Caption(), "Результат поиска(3)"_w);
        expect_idle_buttons();
        ui::TControl* found = k.found(f);
        EXPECT_EQ(shown_indicators(), found ? Texts{found->Name()} : Texts{});
        EXPECT_EQ(f.StatusBar1.Panels(1).Text(), k.kind == 5 ? "(3/3)100%" : "---");
        EXPECT_EQ(f.StatusBar1.Panels(3).Text(),
                  k.kind == 6 ? "Программа для работы со словами)"_w : "50%");
    }
}

TEST_F(RunStateTest, ARunThatFindsNothingShowsNotFound) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.kind);
        TForm1& f = form();
        f.start(k.kind);
        f.start(k.kind);
        EXPECT_EQ(f.GroupBox1.Caption(), "Результат поиска(0)"_w);
        ui::TControl* not_found = k.not_found(f);
        EXPECT_EQ(shown_indicators(), not_found ? Texts{not_found->Name()} : Texts{});
    }
}

TEST_F(RunStateTest, AutoClearEmptiesTheFieldAtTheEndOfARun) {
    for (const Kind& k : kKinds) {
        if (!k.field) continue;
        SCOPED_TRACE(k.kind);
        TForm1& f = form();
        (f.*k.field).setText("абв"_w);
        f.start(k.kind);
        EXPECT_EQ((f.*k.field).Text(), "абв"_w);
        f.start(k.kind);
        EXPECT_EQ((f.*k.field).Text(), "абв"_w);  // box unticked

        (f.*k.auto_clear).setChecked(true);
        f.start(k.kind);
        f.start(k.kind);
        EXPECT_EQ((f.*k.field).Text(), "");
        (f.*k.auto_clear).setChecked(false);
    }
}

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

TEST_F(RunStateTest, AnotherKindEndsTheRunUnderItsOwnKind) {
    TForm1& f = form();
    f.start(TForm1::kQuery);
    state().results = {"тело"_w};
    f.start(TForm1::kAnagram);
    EXPECT_FALSE(state().running);
    EXPECT_EQ(shown_indicators(), Texts{"Label1"});
}

TEST_F(RunStateTest, TheMemoShowsItsDesignTextUntilTheFirstRun) {
    EXPECT_EQ(form().Memo5.Lines(), (Texts{"Двойной клик выделит "_w, "все"_w}));
}

}  // namespace
}  // namespace litomer
