// The choices of the grammar page: part of speech, case and number, each a
// caption (Windows-1251) and the OpenCorpora grammeme it stands for; the first
// of each list ("любая", "любой", "любое") stands for none.
#pragma once

#include <string>
#include <vector>

namespace litomer {

struct GrammarChoice {
    std::string caption;
    std::string grammeme;  // "" for the first, "any" choice
};

const std::vector<GrammarChoice>& part_of_speech_choices();
const std::vector<GrammarChoice>& case_choices();
const std::vector<GrammarChoice>& number_choices();

// The captions of choices, in their order.
std::vector<std::string> choice_captions(const std::vector<GrammarChoice>& choices);

}  // namespace litomer
