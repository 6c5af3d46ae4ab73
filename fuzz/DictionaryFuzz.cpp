// Fuzzes the reader of hunspell dictionaries with hostile .aff and .dic
// files. Whatever the bytes, nothing may crash or hang: the reader either
// refuses the files with a DictionaryError or gives word lists that hold each
// word once, no empty word and no control character, whose every headword is
// among the forms, and whose counts match their text.
//
// An input is "AFF\0DIC": the affix file before the first zero byte, the
// dictionary after it (no zero byte: all of it is the affix file, and the
// dictionary is "1\nа/A\n" in its charset's bytes for "a").
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unordered_set>

#include "lexicon/DictionaryError.h"
#include "lexicon/HunspellDictionary.h"

namespace {

using namespace litomer::lexicon;

void require(bool ok) {
    if (!ok) std::abort();
}

// Checks the list's own rules and returns its words.
std::unordered_set<std::string_view> checked_words(const WordList& list) {
    std::unordered_set<std::string_view> words;
    std::string_view text = list.text.view();
    require(text.empty() || text.back() == '\n');
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view word = text.substr(0, end);
        require(!word.empty());
        for (const char c : word) require(static_cast<unsigned char>(c) >= 0x20);
        require(words.insert(word).second);
        text.remove_prefix(end + 1);
    }
    require(static_cast<long long>(words.size()) == list.words);
    return words;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t zero = input.find('\0');
    const std::string_view aff = input.substr(0, zero);
    const std::string dic = zero == std::string_view::npos ? std::string("1\na/A\n")
                                                           : std::string(input.substr(zero + 1));
    try {
        const HunspellDictionary dict = HunspellDictionary::from_text(aff, dic);
        const WordList heads = dict.words(WordChoice::kHeadwords);
        const WordList forms = dict.words(WordChoice::kForms);
        const auto head_words = checked_words(heads);
        const auto form_words = checked_words(forms);
        for (const std::string_view w : head_words) require(form_words.count(w) == 1);
        require(heads.entries == forms.entries && heads.bad_entries == forms.bad_entries);
    } catch (const DictionaryError&) {
        // A refused file is an answer.
    }
    return 0;
}
