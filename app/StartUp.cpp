// Start-up of the window, its close, and the range maxima of the query.
#include <chrono>
#include <vector>

#include "app/Form1Build.h"
#include "app/TForm1.h"
#include "text/Text.h"
#include "ui/TApplication.h"

namespace litomer {

using namespace litomer::literals;

void TForm1::FormCreate() {
    Button6.setCaption(form1::import_caption());

    IniFile& ini = state.ini;
    ini.WriteString("0_0", "developer", "Литомер team"_w);
    ini.WriteString("0_0", "site(2010)", "https://litomer.example");
    ini.WriteString("0_0", "about", "Программа литомер полезна всем))"_w);
    ini.WriteString("0_0", "language", "Слово за слово"_w);

    bool added = false;
    for (std::string_view word : {"ТРОВИЛ"_w, "ПРИМЕР"_w, "КУЗМЕНТ"_w, "ПРОГРАММИСТ"_w}) {
        if (state.base.add_word(word) == WordBase::Added::kAdded) added = true;
    }
    if (added) ui::Application->ShowMessage("База готова) неломай ее ^_^"_w);

    // Lines of the file less the about section's four entries and the
    // section headers: the number of letter keys in a base laid out as the
    // program writes it.
    long long size = static_cast<long long>(ini.line_count()) - 4;
    std::vector<std::string> sections;
    ini.ReadSections(sections);
    size -= static_cast<long long>(sections.size());

    // A length no word can have is no bucket, whatever a hand-edited file says.
    const int longest = state.base.largest_length_prefix();
    if (longest > state.base.longest_length()) state.base.set_longest_length(longest);

    StatusBar1.Panels(0).setText("База: "_w + IntToStr(size));
    update_ml();

    // The seed words' four keys alone: the base is as the first start made it.
    constexpr long long kSeedKeys = 4;
    if (size == kSeedKeys) OfferDictionary();
    // After the window has shown itself.
    IndexWhenIdle(std::chrono::milliseconds(100));
}

void TForm1::IndexWhenIdle(std::chrono::milliseconds delay) {
    if (index_scheduled_) return;
    index_scheduled_ = true;
    ui::Application->PostLater(*this, delay, [this] {
        index_scheduled_ = false;
        // A run in progress is waited for.
        if (state.running) return IndexWhenIdle(std::chrono::milliseconds(100));
        // A reading of the base under way (a large import reads the file
        // it wrote again) goes on first, a few MiB a step.
        if (!state.ini.load_step()) return IndexWhenIdle(std::chrono::milliseconds(0));
        // A step of about a millisecond each time the window has nothing
        // else to do, until every key length is indexed.
        if (state.ini.index_step()) IndexWhenIdle(std::chrono::milliseconds(0));
    });
}

void TForm1::FormClose() {
    state.running = false;
}

void TForm1::update_ml() {
    const int longest = state.base.longest_length();
    for (TCSpinEdit* s :
         {&CSpinEdit6, &CSpinEdit7, &CSpinEdit10, &CSpinEdit11, &CSpinEdit12, &CSpinEdit13}) {
        s->setMaxValue(longest);
    }
}

}  // namespace litomer
