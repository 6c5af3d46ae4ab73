// The known-letters search.
#include "app/TForm1.h"
#include "app/WindowRunContext.h"
#include "search/KnownLettersSearch.h"
#include "search/ProgressText.h"
#include "text/Text.h"

namespace litomer {

using namespace litomer::literals;

void TForm1::Button4Click() {
    // Trimmed before use, so surrounding spaces count neither as letters nor towards the length n,
    // and blank input takes the empty branch.
    const std::string text = Trim(Edit5.Text());
    Edit5.setText(text);
    if (state.running && state.run_kind == kKnownLetters) {
        // "Стоп": ends this search whatever the field holds now.
        stop(kKnownLetters);
    } else if (text.empty()) {
        Label17.setVisible(true);
        Label16.setVisible(false);
        Label21.setVisible(false);
        StatusBar1.Panels(2).setText("Ошибка(4)"_w);
    } else {
        // Start flips state.running: from idle it becomes true and the search may go on, while
        // during another kind of run it becomes false.
        start(kKnownLetters);
        if (!state.running) {
            // This call ended a run of another kind.
            start(kReset);
        } else {
            const std::string letters = AnsiUpperCase(text);
            // Windows-1251 text has one byte per letter, so the byte count is the letter count.
            const int n = static_cast<int>(text.size());
            WindowRunContext ctx(*this);
            search_known_letters(state.base, letters, n, state.base.longest_length(), ctx,
                                 state.results);
            // Read before finish, which always leaves running false; a stop during the search has
            // already cleared it.
            const bool complete = state.running;
            finish(kKnownLetters);
            if (complete) {
                // With a longest word of 20 and 4 letters typed, b is 16 and the panel shows 16 of
                // 16.
                const long long b = static_cast<long long>(state.base.longest_length()) - n;
                StatusBar1.Panels(1).setText(fraction_progress(b, b, 100));
            }
        }
    }
    // All branches end here, so the cursor is back in the field after a search, a stop or an empty
    // input.
    Edit5.SetFocus();
}

}  // namespace litomer
