// A hunspell dictionary (.aff and .dic) expanded into a word list: its
// headwords, or every form its affix rules make of them.
#pragma once

#include <string>
#include <string_view>

#include "lexicon/AffixFile.h"
#include "lexicon/PageText.h"

namespace litomer::lexicon {

enum class WordChoice { kHeadwords, kForms };

struct WordList {
    // Windows-1251 words, each ended by a line feed, each once, in the order
    // of the dictionary: a headword, then its forms (kForms).
    PageText text;
    long long words = 0;
    long long entries = 0;      // .dic lines taken as entries
    long long bad_entries = 0;  // lines passed over: invalid text or flags, no word
    long long not_words = 0;    // entries marked forbidden or for compounds only
    long long left_out = 0;  // distinct words Windows-1251 cannot hold, or with a control character
    long long unknown_flags = 0;  // flags of entries that no rule or directive has
};

class HunspellDictionary {
  public:
    // Reads both files whole and the affix rules (see AffixFile::parse).
    // Raises DictionaryError when a file cannot be read or the rules are
    // refused; nothing is expanded yet.
    HunspellDictionary(const std::string& aff_path, const std::string& dic_path);
    // The same over texts in memory; the names are for messages.
    static HunspellDictionary from_text(std::string_view aff_text, std::string dic_text,
                                        const std::string& aff_name = "test.aff",
                                        const std::string& dic_name = "test.dic");

    // The word list. Each .dic line after the first (a word count, which is
    // only a hint) is an entry "word[/flags][ morphology]"; "\/" is a slash
    // of the word. Blank lines and lines beginning with "#" or a tab are
    // passed over. A suffix applies where the word ends with its strip and
    // meets its condition, a prefix likewise at the start, and one of each
    // together where both allow cross products; lengths and conditions count
    // characters. Raises DictionaryError when the first line is no count or
    // the list would reach 4 GiB.
    WordList words(WordChoice choice) const;

    const AffixFile& affixes() const { return aff_; }

    // The word list of the dictionary at aff_path and dic_path, as
    // HunspellDictionary(aff_path, dic_path).words(choice) makes it; the
    // memory the reading and the expansion took (the files' text, the rules,
    // the table of words) is given back to the system before it returns, so
    // that an import of the list starts with the list's memory alone.
    static WordList read_word_list(const std::string& aff_path, const std::string& dic_path,
                                   WordChoice choice);

  private:
    HunspellDictionary(AffixFile aff, PageText dic, std::string dic_name);

    AffixFile aff_;
    PageText dic_;
    std::string dic_name_;
};

}  // namespace litomer::lexicon
