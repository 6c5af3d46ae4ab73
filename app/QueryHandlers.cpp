// The query search.
#include "app/TForm1.h"
#include "app/WindowRunContext.h"
#include "query/QueryEngine.h"
#include "text/Text.h"
#include "ui/TApplication.h"

namespace litomer {

using namespace litomer::literals;

void TForm1::Button28Click() {
    if (state.running && state.run_kind == kQuery) {
        // "Стоп" ends the query whatever the switches say now.
        stop(kQuery);
        return;
    }
    QuerySwitches switches{CheckBox1.Checked(), CheckBox2.Checked(), CheckBox3.Checked()};
    const bool by_letters = CheckBox13.Checked();
    // The grammar page's switch can be ticked only while its dictionary is open.
    const bool by_grammar = CheckBox11.Checked() && state.grammar;
    if (!switches.any() && !by_letters && !by_grammar) {
        Panel4.setVisible(false);
        Panel5.setVisible(false);
        Panel6.setVisible(false);
        StatusBar1.Panels(2).setText(error_text(1));
        return;
    }
    const bool was_running = state.running;
    start(kQuery);
    if (was_running) {
        // This press ended a run of another kind.
        start(kReset);
        return;
    }
    // The lists, the letters and the grammar choices are taken once: changes
    // made during the run do not reach it. With the grammar page alone every
    // word is a candidate.
    const grammar::GrammarFilter by_words =
        by_grammar ? grammar_page_filter() : grammar::GrammarFilter{};
    QueryPlan plan = plan_query(switches, state.criteria, state.base.longest_length());
    const bool letters_readable = !by_letters || add_from_letters_criterion(plan);
    for (const std::string& text : plan.messages) ui::Application->ShowMessage(text);
    // A letter group holding a character Windows-1251 lacks is in no stored word.
    const auto unreadable = [](const std::vector<std::string>& lines) {
        for (const std::string& line : lines)
            if (holds_no_cp1251_char(line)) return true;
        return false;
    };
    if (plan.error != 0) {
        StatusBar1.Panels(2).setText(error_text(plan.error));
    } else if (!letters_readable || (switches.position && unreadable(state.criteria.positions())) ||
               (switches.count && unreadable(state.criteria.counts()))) {
        // Nothing is found.
    } else {
        WindowRunContext ctx(*this);
        // A word must meet the grammar too, as it meets every ticked page.
        if (run_query(state.base, plan, ctx, state.results) && by_words.active())
            state.results.keep_if(0,
                                  [&by_words](std::string_view w) { return by_words.accepts(w); });
    }
    finish(kQuery);
}

}  // namespace litomer
