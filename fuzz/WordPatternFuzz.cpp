// Fuzzes the word patterns of the mask search: any bytes as a pattern, with
// any unknown-letter character, read with and without ё as е, tried against
// words. Nothing may crash, and what a pattern says of itself must hold for
// every word it takes: no shorter than its fixed signs, exactly that long
// without a run, holding every letter it gives as itself.
//
// An input is "FLAGS PATTERN\0WORD\nWORD...": the first byte chooses the
// unknown-letter character (its low bits pick one of "+.?*#", its high bit
// reads ё as е), the pattern runs to the first zero byte, the words follow.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "search/RussianLetters.h"
#include "search/WordPattern.h"

namespace {

using namespace litomer;

void fail(const char* what) {
    std::fprintf(stderr, "word pattern fuzz: %s\n", what);
    std::abort();
}

// Whether word holds every letter of known (upper-cased) as often.
bool holds_all(std::string_view word, std::string_view known) {
    std::array<int, 256> left{};
    for (char c : word) ++left[upper_letter(c, false)];
    for (char c : known)
        if (left[static_cast<unsigned char>(c)]-- <= 0) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static constexpr char kUnknowns[] = {'+', '.', '?', '*', '#', '[', 'a', '\xE0'};
    const bool yo_as_e = (data[0] & 0x80) != 0;
    const char unknown = kUnknowns[data[0] & 7];
    std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const size_t nul = rest.find('\0');
    const std::string_view text = rest.substr(0, nul);
    std::string_view words =
        nul == std::string_view::npos ? std::string_view() : rest.substr(nul + 1);
    try {
        const WordPattern pattern(text, unknown, yo_as_e);
        if (pattern.min_length() <= 0) fail("a pattern that takes no character was read");
        while (!words.empty()) {
            const size_t nl = words.find('\n');
            const std::string_view word = words.substr(0, nl);
            words = nl == std::string_view::npos ? std::string_view() : words.substr(nl + 1);
            if (!pattern.matches(word)) continue;
            if (word.size() < static_cast<size_t>(pattern.min_length()))
                fail("a word shorter than the pattern's fixed signs fits");
            if (!pattern.has_run() && word.size() != static_cast<size_t>(pattern.min_length()))
                fail("a word of another length fits a pattern without runs");
            if (!yo_as_e && !holds_all(word, pattern.known_letters()))
                fail("a word without a letter the pattern gives fits");
        }
    } catch (const PatternError&) {
        // A pattern that cannot be read says so; nothing else may be raised.
    }
    return 0;
}
