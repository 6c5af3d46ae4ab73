#include "search/RussianLetters.h"

#include "text/Text.h"

namespace litomer {

namespace letters_detail {

namespace {

// A named function: Clang 14 crashes on these "..."_w literals in the
// lambda that made the tables at first.
Tables make_tables() {
    using namespace literals;
    Tables s;
    for (int i = 0; i < 256; ++i) {
        const char c = static_cast<char>(i);
        s.letter[i] = ansi_upper(c) != ansi_lower(c);
        s.upper[i] = static_cast<unsigned char>(ansi_upper(c));
        s.upper_no_yo[i] = s.upper[i] == kUpperYo ? kUpperE : s.upper[i];
    }
    const std::string russian = "абвгдеёжзийклмнопрстуфхцчшщъыьэюя"_w;
    const std::string vowels = "аеёиоуыэюя"_w;
    const std::string neither = "ъь"_w;
    for (char c : russian) {
        const bool vowel = vowels.find(c) != std::string::npos;
        const bool sign = neither.find(c) != std::string::npos;
        for (char x : {c, ansi_upper(c)}) {
            const auto b = static_cast<unsigned char>(x);
            s.vowel[b] = vowel;
            s.consonant[b] = !vowel && !sign;
        }
    }
    return s;
}

}  // namespace

const Tables& tables() {
    static const Tables t = make_tables();
    return t;
}

}  // namespace letters_detail

}  // namespace litomer
