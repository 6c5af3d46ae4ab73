#include "base/WordBase.h"

#include "base/LetterKey.h"
#include "text/Text.h"

namespace litomer {

namespace {

std::string bucket_name(int length, int index) {
    return IntToStr(length) + "_" + IntToStr(index);
}

// The text before the first '_' of a section name (all of it without '_').
std::string_view length_prefix(std::string_view name) {
    size_t u = name.find('_');
    return u == std::string_view::npos ? name : name.substr(0, u);
}

// True when key is already its own letter key: no blanks at its ends, upper
// case, sorted. Keys read from the base are, so they need no new string.
bool is_own_letter_key(std::string_view key) {
    if (key.empty()) return true;
    if (static_cast<unsigned char>(key.front()) <= 0x20 ||
        static_cast<unsigned char>(key.back()) <= 0x20)
        return false;
    signed char prev = -128;
    for (char c : key) {
        if (ansi_upper(c) != c) return false;
        signed char s = static_cast<signed char>(c);
        if (s < prev) return false;
        prev = s;
    }
    return true;
}

}  // namespace

void WordBase::update_cache() {
    if (cache_generation_ == ini_.sections_generation()) return;
    bucket_counts_.clear();
    has_bad_prefix_ = false;
    first_bad_prefix_.clear();
    largest_prefix_ = 0;
    size_t n = ini_.peek_section_count();
    for (size_t i = 0; i < n; ++i) {
        std::string_view prefix = length_prefix(ini_.peek_section_name(i));
        int len = 0;
        if (!TryStrToInt(prefix, len)) {
            if (!has_bad_prefix_) {
                has_bad_prefix_ = true;
                first_bad_prefix_ = std::string(prefix);
            }
            continue;
        }
        if (len > largest_prefix_) largest_prefix_ = len;
        if (len < 0) continue;  // counted for no length a word can have
        if (static_cast<size_t>(len) >= bucket_counts_.size()) bucket_counts_.resize(len + 1, 0);
        ++bucket_counts_[len];
    }
    cache_generation_ = ini_.sections_generation();
}

int WordBase::bucket_count(int length) {
    update_cache();
    if (has_bad_prefix_) StrToInt(first_bad_prefix_);  // raises the conversion error
    if (length < 0 || static_cast<size_t>(length) >= bucket_counts_.size()) return 0;
    return bucket_counts_[length];
}

int WordBase::largest_length_prefix() {
    ini_.refresh();
    update_cache();
    return largest_prefix_;
}

void WordBase::keys_of_length(int length, KeyList& out) {
    int j = bucket_count(length);
    for (int k = 0; k < j; ++k) ini_.peek_keys(bucket_name(length, k), out);
}

bool WordBase::add_word(std::string_view word) {
    std::string w = AnsiUpperCase(Trim(word));
    // Blank input is no word, and "|" or "=" cannot be stored in an entry.
    if (w.empty() || w.find_first_of("|=") != std::string::npos) return false;
    std::string k = sort_letters(w);
    int length = static_cast<int>(k.size());
    if (length > longest_) longest_ = length;

    ini_.refresh();
    int n = bucket_count(length);
    for (int i = 0; i < n; ++i) {
        std::string section = bucket_name(length, i);
        auto value = ini_.peek_value(section, k);
        if (!value) continue;
        std::string_view v = *value;
        size_t start = 0;
        while (true) {
            size_t bar = v.find('|', start);
            std::string_view stored =
                v.substr(start, bar == std::string_view::npos ? v.npos : bar - start);
            if (stored == w) return false;
            if (bar == std::string_view::npos) break;
            start = bar + 1;
        }
        std::string joined = std::string(v) + "|" + w;
        ini_.WriteString(section, k, joined);
        return true;
    }
    for (int i = 0; i < n; ++i) {
        std::string section = bucket_name(length, i);
        if (ini_.peek_key_count(section) < kBucketCapacity) {
            ini_.WriteString(section, k, w);
            return true;
        }
    }
    ini_.WriteString(bucket_name(length, n), k, w);
    return true;
}

int WordBase::find_anagrams(std::string_view word, std::vector<std::string>& results) {
    ini_.refresh();
    return find_anagrams_of_key(letter_key(word), results);
}

int WordBase::find_anagrams_of_key(std::string_view key, std::vector<std::string>& results) {
    std::string computed;
    std::string_view k = key;
    if (!is_own_letter_key(key)) {
        computed = letter_key(key);
        k = computed;
    }
    int length = static_cast<int>(k.size());
    int n = bucket_count(length);
    for (int i = 0; i < n; ++i) {
        auto value = ini_.peek_value(bucket_name(length, i), k);
        if (!value) continue;
        std::string_view v = *value;
        int count = 0;
        size_t start = 0;
        while (true) {
            size_t bar = v.find('|', start);
            std::string_view stored =
                v.substr(start, bar == std::string_view::npos ? v.npos : bar - start);
            results.push_back(AnsiLowerCase(stored));
            ++count;
            if (bar == std::string_view::npos) break;
            start = bar + 1;
        }
        return count;
    }
    return 0;
}

}  // namespace litomer
