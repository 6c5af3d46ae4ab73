// The run state of searches and the import, and the display of their result.
#include "app/Form1Build.h"
#include "app/TForm1.h"
#include "text/Text.h"
#include "ui/TApplication.h"

namespace litomer {

using namespace litomer::literals;

namespace {
// The controls start serves for one run kind; null where the kind has none.
struct RunGroup {
    TButton* button = nullptr;
    ui::TControl* searching = nullptr;
    ui::TControl* found = nullptr;
    ui::TControl* not_found = nullptr;
    TCheckBox* auto_clear = nullptr;
    TEdit* field = nullptr;
};

RunGroup run_group(TForm1& f, RunKind kind) {
    switch (kind) {
        case TForm1::kAnagram:
            return {&f.Button2, &f.Label20, &f.Label1, &f.Label2, &f.CheckBox5, &f.Edit2};
        case TForm1::kKnownLetters:
            return {&f.Button4, &f.Label21, &f.Label16, &f.Label17, &f.CheckBox8, &f.Edit5};
        case TForm1::kIncompleteWord:
            return {&f.Button5, &f.Label22, &f.Label18, &f.Label19, &f.CheckBox9, &f.Edit6};
        case TForm1::kImport:
            return {&f.Button6, nullptr, nullptr, nullptr, nullptr, nullptr};
        case TForm1::kQuery:
            return {&f.Button28, &f.Panel6, &f.Panel4, &f.Panel5, nullptr, nullptr};
        case TForm1::kReset:
            break;
    }
    return {};
}
}  // namespace

void TForm1::start(RunKind kind) {
    for (ui::TControl* indicator :
         {static_cast<ui::TControl*>(&Label1), static_cast<ui::TControl*>(&Label2),
          static_cast<ui::TControl*>(&Label17), static_cast<ui::TControl*>(&Label16),
          static_cast<ui::TControl*>(&Label18), static_cast<ui::TControl*>(&Label19),
          static_cast<ui::TControl*>(&Label20), static_cast<ui::TControl*>(&Label21),
          static_cast<ui::TControl*>(&Label22), static_cast<ui::TControl*>(&Panel4),
          static_cast<ui::TControl*>(&Panel5), static_cast<ui::TControl*>(&Panel6)}) {
        indicator->setVisible(false);
    }
    Button6.setCaption(form1::import_caption());
    GroupBox1.setCaption("Результат поиска"_w);

    if (kind != kReset) {
        state.running = !state.running;
    } else {
        state.results.clear();
        Memo5.Clear();
        StatusBar1.Panels(1).setText("---");
    }

    const bool running = state.running;
    state.run_kind = running ? kind : kReset;
    TButton* run_buttons[] = {&Button2, &Button4, &Button5, &Button6, &Button28};
    for (TButton* b : run_buttons) b->setEnabled(!running);
    Button2.setCaption("Найти"_w);
    Button4.setCaption("Найти"_w);
    Button5.setCaption("Найти"_w);
    Button6.setCaption(form1::import_caption());
    Button28.setCaption("ИСКАТЬ По Х - Запрсу :)"_w);

    const RunGroup group = run_group(*this, kind);
    if (running) {
        StatusBar1.Panels(1).setText("---");
        // The last run's list, emptied, takes the new words: its pages are
        // already there.
        state.results = Memo5.TakeLines();
        state.results.clear();
        // Known letters find the most words (two letters: a quarter of the
        // base); for a few words the large page costs more than it saves.
        if (kind == kKnownLetters) state.base.make_room_for_words(state.results);
        if (group.button) {
            group.button->setCaption("Стоп"_w);
            group.button->setEnabled(true);
        }
        if (group.searching) group.searching->setVisible(true);
        // The run's first pump must see a stop click that is already waiting.
        ui::Application->ForceNextPump();
    } else if (kind != kReset) {
        Memo5.setLines(std::move(state.results));
        GroupBox1.setCaption("Результат поиска("_w + IntToStr(Memo5.LineCount()) + ")");
        state.results.clear();
        if (group.found) {
            group.found->setVisible(Memo5.LineCount() > 0);
            group.not_found->setVisible(!group.found->Visible());
        }
        if (group.auto_clear && group.auto_clear->Checked()) group.field->setText("");
        if (kind == kIncompleteWord) StatusBar1.Panels(1).setText("(3/3)100%");
        if (kind == kImport) StatusBar1.Panels(3).setText("Программа для работы со словами)"_w);
        if (CheckBox4.Checked()) ui::Application->setClipboardText(Memo5.LinesText());
    }
    state.results.clear();
}

void TForm1::stop(RunKind kind) {
    start(kind);
    start(kReset);
}

void TForm1::finish(RunKind kind) {
    start(state.running ? kind : kReset);
    // A run may have left key lengths unindexed (an import reads the base
    // again): the idle time after it indexes them.
    IndexWhenIdle(std::chrono::milliseconds(100));
}

}  // namespace litomer
