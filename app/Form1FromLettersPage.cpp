// The query page "Из букв": words made only of the letters typed.
#include "app/Form1Build.h"
#include "app/TForm1.h"
#include "text/Text.h"

namespace litomer {

using namespace litomer::literals;
using namespace litomer::form1;

// TabSheet5 must be created before this runs, which is why build_query calls it after the other
// four pages.
void TForm1::build_from_letters_page() {
    put(Panel8, TabSheet5, "Panel8", {0, 0, 257, 293});
    Panel8.setAlignClient();

    put(CheckBox13, Panel8, "CheckBox13", {4, 5, 247, 17}, 0);
    criterion_switch(CheckBox13);
    CheckBox13.setCaption("ИСКАТЬ СЛОВА ИЗ БУКВ"_w);
    CheckBox13.setHint("Включить/выключить опцию поиска слов из заданных букв"_w);
    CheckBox13.OnClick = [this] { CheckBox13Click(); };

    // put returns the control it placed, so a label that needs only a caption is finished in one
    // statement.
    put(Label26, Panel8, "Label26", {8, 24, 178, 13})
        .setCaption("Введите буквы (? - любая буква):"_w);
    put(Edit9, Panel8, "Edit9", {8, 40, 233, 21}, 1);
    // The sample has eight different letters, each once. Under the rule in the hint "пила" fits,
    // while "папа" does not, as it needs two "п" and two "а".
    Edit9.setText("апельсин"_w);
    Edit9.setHint("из этих букв, каждая не чаще, чем введена"_w);
    Edit9.OnDblClick = [this] { Edit9.SelectAll(); };

    put(BitBtn11, Panel8, "BitBtn11", {8, 68, 20, 17}, 2);
    help_button(BitBtn11);
    BitBtn11.OnClick = [this] { BitBtn11Click(); };
    put(Label27, Panel8, "Label27", {32, 70, 200, 13})
        .setCaption("каждая буква - не чаще, чем введена"_w);
}

}  // namespace litomer
