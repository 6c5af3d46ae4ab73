// Adding words: one word (Button3) and a typed list (Button1).
#include <chrono>

#include "app/TForm1.h"
#include "base/WriteBatch.h"
#include "text/Text.h"
#include "ui/TApplication.h"

namespace litomer {

using namespace litomer::literals;

void TForm1::Button3Click() {
    Label4.setVisible(true);
    const std::string word = Edit1.Text();
    if (Trim(word).empty()) {
        // Blanks are no word: refused like an empty field.
        Label4.setCaption("чо добавлять"_w);
        StatusBar1.Panels(2).setText("Ошибка(4)"_w);
    } else {
        switch (state.base.add_word(word)) {
            case WordBase::Added::kAdded:
                Label4.setCaption("добавил"_w);
                break;
            case WordBase::Added::kAlreadyThere:
                Label4.setCaption("есть уже"_w);
                break;
            case WordBase::Added::kRefused:
                Label4.setCaption("ашипка"_w);
                break;
        }
    }
    if (CheckBox6.Checked()) Edit1.setText(std::string());
    Edit1.SetFocus();
}

void TForm1::Button1Click() {
    if (Memo2.Text().empty()) {
        Label10.setCaption("чо добавлять)"_w);
        StatusBar1.Panels(2).setText("Ошибка(4)"_w);
    } else {
        Label10.setTag(0);
        {
            WriteBatch batch(state.base, std::chrono::milliseconds(500));
            const int n = Memo2.LineCount();
            // The last line first; each line is read when its turn comes.
            for (int i = n - 1; i >= 0; --i) {
                ui::Application->ProcessMessages();
                batch.tick();
                const auto& lines = Memo2.Lines();
                if (i >= static_cast<int>(lines.size())) continue;  // the list got shorter
                const std::string line(lines[static_cast<size_t>(i)]);
                if (Trim(line).empty()) continue;  // a blank line is no word
                if (state.base.add_word(line) == WordBase::Added::kAdded)
                    Label10.setTag(Label10.Tag() + 1);
            }
            batch.close();
        }
        const int m = Memo2.LineCount();
        const int added = Label10.Tag();
        Label10.setCaption("добавил("_w + IntToStr(added) + ") есть уже("_w + IntToStr(m - added) +
                           ")");
    }
    Label10.setVisible(true);
    if (CheckBox7.Checked()) Memo2.Clear();
    Memo2.SetFocus();
}

}  // namespace litomer
