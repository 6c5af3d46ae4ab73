/*
 * Gathers the keys of a length section by section and finds a key's words again through its index.
 * start comes first, then one gather_next per section; names_ and ends_ grow together, so an index
 * into keys_ leads back to its section.
 */
#include "search/BucketKeys.h"

#include <algorithm>

#include "text/Text.h"

namespace litomer {

void BucketKeys::start(int length) {
    length_ = length;
    keys_.clear();
    names_.clear();
    ends_.clear();
}

void BucketKeys::gather_next(const IniFile& ini) {
    names_.push_back(std::to_string(length_) + '_' + std::to_string(names_.size()));
    ini.peek_keys(names_.back(), keys_);
    // Recorded even when the section added no keys, to keep ends_ in step with names_.
    ends_.push_back(keys_.size());
}

namespace {

// True when key is its own letter key: no blanks at its ends, upper case,
// sorted by signed byte.
bool is_letter_key(std::string_view key) {
    if (key.empty()) return true;
    if (static_cast<unsigned char>(key.front()) <= 0x20 ||
        static_cast<unsigned char>(key.back()) <= 0x20)
        return false;
    signed char prev = -128;
    for (char c : key) {
        if (ansi_upper(c) != c) return false;
        // As signed bytes the Windows-1251 Cyrillic letters are negative and sort before ASCII.
        signed char s = static_cast<signed char>(c);
        if (s < prev) return false;
        prev = s;
    }
    return true;
}

}  // namespace

int BucketKeys::append_words(WordBase& base, size_t i, std::vector<std::string>& results) const {
    std::string_view key = keys_[i];
    if (key.size() != static_cast<size_t>(length_) || !is_letter_key(key))
        return base.find_anagrams_of_key(key, results);
    // The section holding key i: the first whose end lies beyond i.
    size_t section =
        static_cast<size_t>(std::upper_bound(ends_.begin(), ends_.end(), i) - ends_.begin());
    auto value = base.ini().peek_value(names_[section], key);
    return value ? append_words_of_value(*value, results) : 0;
}

int append_words_of_value(std::string_view value, std::vector<std::string>& results) {
    int count = 0;
    size_t start = 0;
    while (true) {
        size_t bar = value.find('|', start);
        std::string_view word =
            value.substr(start, bar == std::string_view::npos ? value.npos : bar - start);
        results.push_back(AnsiLowerCase(word));
        ++count;
        if (bar == std::string_view::npos) return count;
        start = bar + 1;
    }
}

}  // namespace litomer
