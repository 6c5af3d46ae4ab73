// Helpers of the lexicon tests: a dictionary from texts, its words as UTF-8.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "lexicon/HunspellDictionary.h"
#include "text/Text.h"

namespace litomer::lexicon::testing {

// The lines of a word list's text, each as UTF-8.
inline std::vector<std::string> utf8_lines(std::string_view text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        out.push_back(cp1251_to_utf8(std::string_view(text).substr(start, end - start)));
        start = end + 1;
    }
    return out;
}

// aff is read as UTF-8 unless it says its SET.
inline WordList expand(std::string_view aff, std::string dic,
                       WordChoice choice = WordChoice::kForms) {
    const std::string text = aff.find("SET ") == std::string_view::npos
                                 ? "SET UTF-8\n" + std::string(aff)
                                 : std::string(aff);
    return HunspellDictionary::from_text(text, std::move(dic)).words(choice);
}

inline std::vector<std::string> forms(std::string_view aff, std::string dic,
                                      WordChoice choice = WordChoice::kForms) {
    return utf8_lines(expand(aff, std::move(dic), choice).text.view());
}

}  // namespace litomer::lexicon::testing
