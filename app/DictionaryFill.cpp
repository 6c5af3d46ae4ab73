// The base filled from the system's Russian dictionary: the start-up's offer
// and the fill, which runs as the import of add.ini runs.
#include "app/TForm1.h"
#include "text/Text.h"
#include "ui/TApplication.h"

namespace litomer {

using namespace litomer::literals;

void TForm1::OfferDictionary() {
    const std::optional<lexicon::DictionaryFiles> files = state.find_russian_dictionary();
    if (!files) return;
    enum Answer { kForms, kHeadwords, kNothing };
    const int answer = ui::Application->ShowQuestion(
        "В базе пока только примеры слов. Заполнить её словами из русского словаря "
        "системы?\n\n"
        "Все формы слов: около 1,4 миллиона, для анаграмм и кроссвордов с любой формой "
        "слова.\n"
        "Только начальные формы: около 146 тысяч.\n\n"
        "Позже базу можно заполнить командой litomer-cli dictionary."_w,
        {"Все формы"_w, "Только начальные"_w, "Ничего"_w}, kNothing);
    if (answer == kNothing) return;
    const lexicon::WordChoice choice =
        answer == kForms ? lexicon::WordChoice::kForms : lexicon::WordChoice::kHeadwords;
    // The fill runs once the window shows, so that its counts and its "Стоп"
    // can be seen.
    ui::Application->Post(*this, [this, choice, f = *files] { FillFromDictionary(choice, f); });
}

void TForm1::FillFromDictionary(lexicon::WordChoice choice, const lexicon::DictionaryFiles& files) {
    // A run the user began meanwhile goes on; the offer lapses.
    if (state.running) return;
    start(kImport);
    run_import(
        [&] {
            // The import reads the list's own memory and gives it back as it
            // goes; the dictionary is freed before the first word goes in.
            lexicon::WordList list =
                lexicon::HunspellDictionary::read_word_list(files.aff, files.dic, choice);
            return AddFileText::adopt_cp1251_text(std::move(list.text.block), list.text.size);
        },
        "Заливка слов из словаря выполнена"_w);
}

}  // namespace litomer
