// The import of the add file "add.ini" from the working directory.
#include <charconv>
#include <chrono>

#include "app/TForm1.h"
#include "base/AddFile.h"
#include "base/ImportList.h"
#include "base/WriteBatch.h"
#include "text/Text.h"
#include "ui/TApplication.h"

namespace litomer {

using namespace litomer::literals;

namespace {

constexpr const char* kAddFile = "add.ini";

}  // namespace

void TForm1::Button6Click() {
    if (state.running && state.run_kind == kImport) {
        // "Стоп" ends the import whatever became of the add file.
        stop(kImport);
        return;
    }
    if (!AddFileText::exists(kAddFile)) {
        StatusBar1.Panels(2).setText("Ошибка(5)"_w);
        return;
    }
    const bool was_running = state.running;
    start(kImport);
    if (was_running) {
        // This press ended a run of another kind.
        start(kReset);
        return;
    }

    // A large list is read in pieces with the window answering between them.
    run_import([] { return AddFileText(kAddFile, [] { ui::Application->ProcessMessages(); }); },
               "Заливка слов из фила add.ini выполнена"_w);
}

void TForm1::run_import(const std::function<AddFileText()>& open, const std::string& done_text) {
    try {
        AddFileText file = open();
        if (!state.running) {
            // Stopped while the list was read: nothing was added.
            finish(kImport);
            return;
        }
        const std::string total = "Из: "_w + IntToStr(static_cast<long long>(file.line_count()));
        state.ini.reserve(file.line_count());
        WriteBatch batch(state.base, std::chrono::seconds(1));
        const auto go_on = [this] { return state.running; };
        // The counts shown after every line, made in one buffer kept for
        // the run: a million lines must not cost a million new strings.
        const std::string poured = " Залил: "_w, there = " Есть: "_w;
        std::string text;
        const auto append_number = [&text](long long n) {
            char digits[24];
            const auto r = std::to_chars(digits, digits + sizeof digits, n);
            text.append(digits, r.ptr);
        };
        const auto set_counts = [&](const ImportCounts& c) {
            text.assign(total).append(poured);
            append_number(c.added);
            text.append(there);
            append_number(c.lines - c.added);
            StatusBar1.Panels(3).setText(text);
        };
        // The counts are on screen after every line: the panel is painted
        // only by a pump, so its text is made for the lines after which the
        // window does pump, and once more after the last line. Whether a
        // pump is due is asked once in kLinesPerClockRead lines (the first
        // line's pump is forced): reading the clock costs more than adding
        // a word on some machines, and the pump waits 5 ms between turns
        // anyway. While a write of the base is under way, each line also
        // writes a step of it (milliseconds): the clock is read after every
        // line then, so the steps do not add up between two pumps.
        constexpr long long kLinesPerClockRead = 16;
        const auto show = [&](const ImportCounts& c) {
            if (c.lines % kLinesPerClockRead != 1 && !state.ini.write_under_way()) return;
            if (!ui::Application->PumpDue()) return;
            set_counts(c);
            ui::Application->ProcessMessages();
        };
        const ImportCounts counts = import_list(state.base, file, batch, {go_on, show});
        // The last words reach the file while the window still answers.
        // Once a stop has ended the run, the rest is done without pumping:
        // no other run may begin in the middle of it.
        if (state.running) {
            set_counts(counts);
            batch.flush_in_steps([this] {
                if (state.running) ui::Application->ProcessMessages();
            });
        }
        // After a large batch the file just written is read again; the
        // window does that while it waits for the user (IndexWhenIdle), and
        // a search or an add before it is done finishes it first.
        batch.close();
    } catch (...) {
        // An error ends the import at once: the window goes back to idle, the
        // words added before it stay, and the error box shows what happened.
        if (state.running) start(kImport);
        start(kReset);
        throw;
    }
    const bool complete = state.running;
    finish(kImport);
    if (complete) ui::Application->ShowMessage(done_text);
}

}  // namespace litomer
