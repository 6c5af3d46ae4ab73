// The incomplete-word search.
#include "app/TForm1.h"
#include "app/WindowRunContext.h"
#include "search/IncompleteWordSearch.h"
#include "text/Text.h"

namespace litomer {

using namespace litomer::literals;

namespace {

// Shows each fitting word in the result memo as soon as it is found.
class IncompleteWordContext : public WindowRunContext {
  public:
    using WindowRunContext::WindowRunContext;
    void found(std::string_view word) override {
        form_.Memo5.AppendLine(word);
        form_.Label18.setVisible(true);
    }
};

}  // namespace

void TForm1::Button5Click() {
    if (state.running && state.run_kind == kIncompleteWord) {
        // "Стоп": the words that fitted so far are presented; a stop is no error.
        start(kIncompleteWord);
        return;
    }
    const bool was_running = state.running;
    start(kIncompleteWord);
    if (was_running) return;  // this call ended a run of another kind

    IncompleteWordQuery query;
    query.pattern = Edit6.Text();
    const std::string unknown = Edit7.Text();
    query.use_excluded = CheckBox10.Checked();
    if (query.pattern.empty()) {
        start(kIncompleteWord);
        StatusBar1.Panels(2).setText("Ошибка(4)"_w);
        Label19.setVisible(true);
        Label18.setVisible(false);
        Label22.setVisible(false);
        return;
    }
    if (holds_no_cp1251_char(query.pattern) || holds_no_cp1251_char(unknown) ||
        (query.use_excluded && holds_no_cp1251_char(Edit8.Text()))) {
        // A character Windows-1251 lacks was typed: no stored word fits.
    } else if (unknown.empty() || query.pattern.find(unknown[0]) == std::string::npos) {
        // No unknown letter: the pattern is a whole word; list its anagrams.
        state.base.find_anagrams(query.pattern, state.results);
        Memo5.setLines(state.results);
    } else {
        query.unknown = unknown[0];
        query.excluded = AnsiUpperCase(Edit8.Text());
        IncompleteWordContext ctx(*this);
        search_incomplete_word(state.base, query, ctx, state.results);
    }
    finish(kIncompleteWord);
}

}  // namespace litomer
