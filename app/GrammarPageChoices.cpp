/*
 * Supplies the three choice tables of the grammar page and turns a table into its captions. The
 * index picked in a combo box is used by grammar_page_filter as an index into the same table, so
 * captions and table must keep one order. Entry 0 has to stay the one without a grammeme, since an
 * index of 0 or below adds no condition.
 */
#include "app/GrammarPageChoices.h"

#include "text/Text.h"

namespace litomer {

using namespace litomer::literals;

const std::vector<GrammarChoice>& part_of_speech_choices() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<GrammarChoice> c = {
        {"любая"_w, ""},
        {"существительное"_w, "NOUN"},
        {"прилагательное"_w, "ADJF"},
        {"краткое прилагательное"_w, "ADJS"},
        {"компаратив"_w, "COMP"},
        {"глагол"_w, "VERB"},
        {"инфинитив"_w, "INFN"},
        {"причастие"_w, "PRTF"},
        {"краткое причастие"_w, "PRTS"},
        {"деепричастие"_w, "GRND"},
        {"числительное"_w, "NUMR"},
        {"наречие"_w, "ADVB"},
        {"местоимение"_w, "NPRO"},
        {"предикатив"_w, "PRED"},
        {"предлог"_w, "PREP"},
        {"союз"_w, "CONJ"},
        {"частица"_w, "PRCL"},
        {"междометие"_w, "INTJ"},
    };
    return c;
}

const std::vector<GrammarChoice>& case_choices() {
    // Picking index 2 here gives "gent"; together with "NOUN" and no number the filter parses
    // "NOUN,gent".
    static const std::vector<GrammarChoice> c = {
        {"любой"_w, ""},          {"именительный"_w, "nomn"}, {"родительный"_w, "gent"},
        {"дательный"_w, "datv"},  {"винительный"_w, "accs"},  {"творительный"_w, "ablt"},
        {"предложный"_w, "loct"}, {"звательный"_w, "voct"},
    };
    return c;
}

const std::vector<GrammarChoice>& number_choices() {
    static const std::vector<GrammarChoice> c = {
        {"любое"_w, ""},
        {"единственное"_w, "sing"},
        {"множественное"_w, "plur"},
    };
    return c;
}

std::vector<std::string> choice_captions(const std::vector<GrammarChoice>& choices) {
    std::vector<std::string> captions;
    // No entry is skipped, not even the first, because a caption's position must equal its index
    // in choices.
    for (const GrammarChoice& c : choices) captions.push_back(c.caption);
    return captions;
}

}  // namespace litomer
