// Letter classes of Russian in Windows-1251, and the reading of ё as е.
//
// Every table is indexed by the byte value. Both cases are covered: а..я,
// А..Я, ё and Ё. The vowels are а е ё и о у ы э ю я; ь and ъ are neither
// vowels nor consonants; every other Russian letter is a consonant.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace litomer {

namespace letters_detail {
struct Tables {
    std::array<bool, 256> letter{};     // has a case: Latin and Cyrillic letters
    std::array<bool, 256> vowel{};      // Russian vowels
    std::array<bool, 256> consonant{};  // Russian consonants
    std::array<unsigned char, 256> upper{};
    std::array<unsigned char, 256> upper_no_yo{};  // upper case, Ё read as Е
};
const Tables& tables();
}  // namespace letters_detail

// A character that has an upper and a lower case (a letter of Windows-1251).
inline bool is_letter(char c) {
    return letters_detail::tables().letter[static_cast<unsigned char>(c)];
}
inline bool is_russian_vowel(char c) {
    return letters_detail::tables().vowel[static_cast<unsigned char>(c)];
}
inline bool is_russian_consonant(char c) {
    return letters_detail::tables().consonant[static_cast<unsigned char>(c)];
}

// True when every byte of text is one of а..я in either case (0xC0..0xFF,
// no ё): letters each with a letter_mask bit of its own.
inline bool only_plain_russian_letters(std::string_view text) {
    bool plain = true;
    for (char c : text) plain &= static_cast<unsigned char>(c) >= 0xC0;
    return plain;
}

// Upper case by the Windows-1251 rules; with yo_as_e, Ё and ё become Е.
inline unsigned char upper_letter(char c, bool yo_as_e) {
    const auto& t = letters_detail::tables();
    const auto b = static_cast<unsigned char>(c);
    return yo_as_e ? t.upper_no_yo[b] : t.upper[b];
}

// The upper-case Е and Ё.
inline constexpr unsigned char kUpperE = 0xC5;
inline constexpr unsigned char kUpperYo = 0xA8;

}  // namespace litomer
