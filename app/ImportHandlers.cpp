// The import of the add file "add.ini" from the working directory.
#include <sys/stat.h>

#include <chrono>

#include "app/TForm1.h"
#include "base/AddFile.h"
#include "base/KeyList.h"
#include "text/Text.h"
#include "ui/TApplication.h"

namespace litomer {

using namespace litomer::literals;

namespace {

constexpr const char* kAddFile = "add.ini";

// Any directory entry of that name counts, a folder too.
bool add_file_exists() {
    struct stat st {};
    return ::lstat(kAddFile, &st) == 0;
}

// Holds the base in a write batch while the import runs: the words reach the
// file about once a second and when the import ends, however it ends.
class ImportBatch {
  public:
    explicit ImportBatch(IniFile& ini) : ini_(ini) { ini_.begin_batch(); }
    ~ImportBatch() noexcept(false) {
        if (!open_) return;
        if (std::uncaught_exceptions() > 0) {
            try {
                ini_.end_batch();
            } catch (...) {
                // The error already on its way is the one to show.
            }
        } else {
            ini_.end_batch();
        }
    }
    void maybe_checkpoint() {
        auto now = std::chrono::steady_clock::now();
        if (now - last_ < std::chrono::seconds(1)) return;
        ini_.checkpoint();
        last_ = now;
    }
    void close() {
        open_ = false;
        ini_.end_batch();
    }

  private:
    IniFile& ini_;
    bool open_ = true;
    std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

}  // namespace

void TForm1::Button6Click() {
    if (state.running && state.run_kind == kImport) {
        // "Стоп" ends the import whatever became of the add file.
        start(kImport);
        start(kReset);
        return;
    }
    if (!add_file_exists()) {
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

    // An error ends the import at once: the window goes back to idle, the
    // words added before it stay, and the error box shows what happened.
    auto end_on_error = [this]() {
        if (state.running) start(kImport);
        start(kReset);
    };
    try {
        KeyList lines;
        read_add_file(kAddFile, lines);
        const std::string total = "Из: "_w + IntToStr(static_cast<long long>(lines.size()));
        ImportBatch batch(state.ini);
        long long added = 0;
        for (size_t i = 0; i < lines.size() && state.running; ++i) {
            std::string_view line = lines[i];
            if (state.base.add_word(line)) ++added;
            StatusBar1.Panels(3).setText(total + " Залил: "_w + IntToStr(added) + " Есть: "_w +
                                         IntToStr(static_cast<long long>(i) + 1 - added));
            ui::Application->ProcessMessages();
            batch.maybe_checkpoint();
        }
        batch.close();
    } catch (...) {
        end_on_error();
        throw;
    }
    if (state.running) {
        start(kImport);
        ui::Application->ShowMessage("Заливка слов из фила add.ini выполнена"_w);
    } else {
        start(kReset);
    }
}

}  // namespace litomer
