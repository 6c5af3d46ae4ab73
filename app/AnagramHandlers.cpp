// The anagram search.
#include "app/TForm1.h"
#include "text/Text.h"

namespace litomer {

using namespace litomer::literals;

void TForm1::Button2Click() {
    if (Edit2.Text().empty()) {
        Label2.setVisible(true);
        Label1.setVisible(false);
        Label20.setVisible(false);
        StatusBar1.Panels(2).setText("Ошибка(4)"_w);
    } else {
        start(kAnagram);
        // The lookup lets no message in, so no stop can come between the two
        // calls of start; the closing one shows the words.
        state.base.find_anagrams(Edit2.Text(), state.results);
        start(kAnagram);
    }
    Edit2.SetFocus();
}

}  // namespace litomer
