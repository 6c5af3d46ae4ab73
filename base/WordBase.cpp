#include "base/WordBase.h"

#include <algorithm>

#include "base/Check.h"
#include "base/FileSystem.h"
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

// Reads a section name of the form "<L>_<i>" in plain decimal (as bucket_name
// writes it); false for any other name.
bool parse_bucket_name(std::string_view name, int& length, int& index) {
    size_t u = name.find('_');
    if (u == std::string_view::npos || u == 0 || u + 1 >= name.size()) return false;
    auto number = [](std::string_view d, int& out) {
        if (d.size() > 9 || (d.size() > 1 && d[0] == '0')) return false;
        int v = 0;
        for (char c : d) {
            if (c < '0' || c > '9') return false;
            v = v * 10 + (c - '0');
        }
        out = v;
        return true;
    };
    return number(name.substr(0, u), length) && number(name.substr(u + 1), index);
}

// The view without the bytes 0x00..0x20 at both ends (as Trim cuts them).
std::string_view trimmed(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= 0x20) ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= 0x20) --e;
    return s.substr(b, e - b);
}

// Calls f with each word of a stored value, in stored order, until f says
// to stop; the words are separated by "|".
template <class F>
void for_each_word(std::string_view v, F&& f) {
    size_t start = 0;
    while (true) {
        size_t bar = v.find('|', start);
        if (!f(v.substr(start, bar == std::string_view::npos ? v.npos : bar - start))) return;
        if (bar == std::string_view::npos) return;
        start = bar + 1;
    }
}

// Appends the words of a value, lower-cased, in stored order; their number.
int split_words(std::string_view v, WordList& results) {
    int count = 0;
    size_t start = 0;
    for (;;) {
        // Words are short: a plain loop finds the bar sooner than a call.
        size_t end = start;
        while (end < v.size() && v[end] != '|') ++end;
        const size_t bar = end == v.size() ? std::string_view::npos : end;
        // Made in place, lower-cased as it is copied.
        char* d = results.append_word(end - start);
        for (size_t i = start; i < end; ++i) *d++ = ansi_lower(v[i]);
        ++count;
        if (bar == std::string_view::npos) return count;
        start = bar + 1;
    }
}

// True when key is already its own letter key: no blanks at its ends, upper
// case, sorted. Keys read from the base are, so they need no new string.
bool is_own_letter_key(std::string_view key) {
    if (key.empty()) return true;
    // The usual key, Russian capitals only: in order is all there is to see.
    unsigned char last = 0xC0;
    size_t i = 0;
    for (; i < key.size(); ++i) {
        const auto u = static_cast<unsigned char>(key[i]);
        if (u < last || u > 0xDF) break;
        last = u;
    }
    if (i == key.size()) return true;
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

WordBase::WordBase(IniFile& ini) : ini_(ini) {
    ini_.add_drop_watch(keep_pending_text_);
}

WordBase::~WordBase() {
    ini_.remove_drop_watch(keep_pending_text_);
}

void WordBase::KeepPendingText::before_drop() {
    WordBase& b = base_;
    if (!b.pending_.has_places()) return;
    b.pending_.keep_text([&b](uint32_t place) { return b.ini_.peek_rest_of_line(place); });
}

void WordBase::update_cache() {
    if (cache_load_generation_ != ini_.load_generation()) {
        cache_load_generation_ = ini_.load_generation();
        bucket_counts_.clear();
        bucket_sections_.clear();
        first_open_.clear();
        has_bad_prefix_ = false;
        first_bad_prefix_.clear();
        first_bad_section_.clear();
        largest_prefix_ = 0;
        sections_seen_ = 0;
    }
    // Sections are only ever added between two reads of the file.
    size_t n = ini_.peek_section_count();
    for (; sections_seen_ < n; ++sections_seen_) {
        std::string_view prefix = length_prefix(ini_.peek_section_name(sections_seen_));
        int len = 0;
        if (!TryStrToInt(prefix, len)) {
            if (!has_bad_prefix_) {
                has_bad_prefix_ = true;
                first_bad_prefix_ = std::string(prefix);
                first_bad_section_ = ini_.peek_section_name(sections_seen_);
            }
            continue;
        }
        // A length no word can have is no bucket: nothing below is sized by it.
        if (len > kMaxWordLength) continue;
        // A name without "_" is no bucket name: start-up never took it.
        if (len > largest_prefix_ && prefix.size() < ini_.peek_section_name(sections_seen_).size())
            largest_prefix_ = len;
        // Where each bucket "<L>_<i>" stands, for the searches. A base holds
        // fewer buckets of a length than sections, so a larger index is a
        // hand-made name, no bucket.
        int blen = 0, bindex = 0;
        if (parse_bucket_name(ini_.peek_section_name(sections_seen_), blen, bindex) &&
            static_cast<size_t>(bindex) < n && ini_.peek_section_reachable(sections_seen_)) {
            if (static_cast<size_t>(blen) >= bucket_sections_.size())
                bucket_sections_.resize(blen + 1);
            auto& at = bucket_sections_[blen];
            if (static_cast<size_t>(bindex) >= at.size()) at.resize(bindex + 1, kNoSection);
            at[bindex] = static_cast<uint32_t>(sections_seen_);
        }
        if (len < 0) continue;  // counted for no length a word can have
        if (static_cast<size_t>(len) >= bucket_counts_.size()) bucket_counts_.resize(len + 1, 0);
        ++bucket_counts_[len];
    }
}

int WordBase::bucket_count(int length) {
    update_cache();
    if (has_bad_prefix_) StrToInt(first_bad_prefix_);  // raises the conversion error
    if (length < 0 || static_cast<size_t>(length) >= bucket_counts_.size()) return 0;
    return bucket_counts_[length];
}

void WordBase::bucket_keys(int length, int index, KeyList& out) {
    update_cache();
    if (length < 0 || static_cast<size_t>(length) >= bucket_sections_.size()) return;
    const auto& at = bucket_sections_[length];
    if (index < 0 || static_cast<size_t>(index) >= at.size() || at[index] == kNoSection) return;
    ini_.peek_keys_at(at[index], out);
}

void WordBase::length_keys(int length, KeyList& out) {
    const int sections = bucket_count(length);
    if (length < 0 || static_cast<size_t>(length) >= bucket_sections_.size()) return;
    const auto& at = bucket_sections_[length];
    const size_t n = std::min(static_cast<size_t>(sections), at.size());
    constexpr size_t kAhead = 8;
    auto fetch = [&](size_t k) {
        if (k < n && at[k] != kNoSection) ini_.fetch_section_ahead(at[k]);
    };
    for (size_t k = 0; k < kAhead; ++k) fetch(k);
    for (size_t k = 0; k < n; ++k) {
        fetch(k + kAhead);
        if (at[k] != kNoSection) ini_.peek_keys_at(at[k], out);
    }
}

int WordBase::largest_length_prefix() {
    ini_.refresh();
    update_cache();
    return largest_prefix_;
}

int WordBase::locate_key(int length, int buckets, std::string_view key, std::string_view& value,
                         size_t* entries) {
    IniFile::KeyHit hits[16];
    size_t total = ini_.peek_key_everywhere(key, hits, 16);
    if (entries) *entries = total;
    if (total > 16) {
        // Many sections hold this key (a hand-made file): read bucket by bucket.
        for (int i = 0; i < buckets; ++i) {
            if (auto v = ini_.peek_value(bucket_name(length, i), key)) {
                value = *v;
                return i;
            }
        }
        return -1;
    }
    int best = -1;
    for (size_t h = 0; h < total; ++h) {
        int len = 0, index = 0;
        if (hits[h].value.empty() || !parse_bucket_name(*hits[h].section, len, index)) continue;
        if (len == length && index < buckets && (best < 0 || index < best)) {
            best = index;
            value = hits[h].value;
        }
    }
    return best;
}

bool WordBase::can_store(std::string_view word) {
    word = trimmed(word);
    // No byte of a longer word is read: a refused line may be megabytes long.
    if (word.empty() || word.size() > static_cast<size_t>(kMaxWordLength)) return false;
    // No blank inside: a blank sorts to an end of the key, where a reader of
    // the file cuts it off, and the word would never be found again.
    signed char smallest = 127;
    for (char c : word) {
        const unsigned char b = static_cast<unsigned char>(c);
        if (b <= 0x20 || b == 0x7F || c == '|' || c == '=' || c == kNoCp1251Char) return false;
        smallest = std::min(smallest, static_cast<signed char>(ansi_upper(c)));
    }
    // The key's first character is the word's smallest, upper-cased.
    return smallest != '[' && smallest != ';';
}

void WordBase::prepare(std::string_view word, PreparedWord& out) const {
    out.storable = can_store(word);
    if (!out.storable) return;
    // Trimmed and upper-cased in one copy, into room kept from word to word.
    const std::string_view t = trimmed(word);
    out.word.resize(t.size());
    for (size_t i = 0; i < t.size(); ++i) out.word[i] = ansi_upper(t[i]);
    out.key.assign(out.word);
    std::sort(out.key.begin(), out.key.end(), [](char a, char b) {
        return static_cast<signed char>(a) < static_cast<signed char>(b);
    });
    ini_.prefetch_key(out.key);
}

WordBase::Added WordBase::add_word(std::string_view word) {
    PreparedWord p;
    prepare(word, p);
    return add_prepared(p);
}

WordBase::Added WordBase::add_prepared(PreparedWord& p) {
    if (!p.storable) return Added::kRefused;
    const std::string& k = p.key;
    int length = static_cast<int>(k.size());
    if (length > longest_) longest_ = length;

    ini_.refresh();
    if (ini_.batch_depth() > 0) {
        if (!store(p.word, k)) return Added::kAlreadyThere;
        // The word ends the value just written: its place there is kept.
        const uint32_t place = ini_.last_value_end() - static_cast<uint32_t>(p.word.size());
        LITOMER_CHECK(ini_.peek_rest_of_line(place) == p.word,
                      "add_word: the word just stored is not where its value ends");
        pending_.add_place(place);
        return Added::kAdded;
    }
    if (!pending_.empty()) {
        // Words of a batch whose write failed wait: they go in with this one.
        begin_batch();
        Added result;
        try {
            result = add_prepared(p);
        } catch (...) {
            try {
                end_batch();
            } catch (...) {
                // The error on its way is the one to show; the words wait on.
            }
            throw;
        }
        end_batch();
        return result;
    }
    // A word the copy holds is there: no lock for it.
    std::string_view v;
    const int at = locate_key(length, bucket_count(length), k, v);
    bool stored = false;
    if (at >= 0) for_each_word(v, [&](std::string_view s) { return !(stored = s == p.word); });
    if (stored) return Added::kAlreadyThere;
    // The file as it is under the lock decides the bucket.
    IniFile::WriteLock lock(ini_);
    ini_.refresh();
    return store(p.word, k) ? Added::kAdded : Added::kAlreadyThere;
}

bool WordBase::store(const std::string& w, const std::string& k) {
    const int length = static_cast<int>(k.size());
    int n = bucket_count(length);
    std::string_view v;
    size_t entries = 0;
    int at = locate_key(length, n, k, v, &entries);
    if (at >= 0) {
        bool stored = false;
        for_each_word(v, [&](std::string_view word) { return !(stored = word == w); });
        if (stored) return false;
        // The new word goes behind the words already stored under the key.
        std::string joined;
        joined.reserve(v.size() + 1 + w.size());
        joined.append(v).append(1, '|').append(w);
        ini_.WriteString(name_of_bucket(length, at), k, joined);
        return true;
    }
    // The first bucket with room: buckets only fill up until the file is
    // read again, so the search resumes where it stopped last time.
    if (static_cast<size_t>(length) >= first_open_.size()) first_open_.resize(length + 1, 0);
    int& open = first_open_[length];
    while (open < n && keys_in_bucket(length, open) >= kBucketCapacity) ++open;
    // Inside a batch, a key no section holds goes straight to its bucket
    // when that stands in the base already: no lookup by name, no check
    // for the key there.
    const uint32_t section = bucket_section(length, open);
    if (entries == 0 && section != kNoSection && ini_.batch_depth() > 0) {
        ini_.append_entry_at(section, k, w);
        return true;
    }
    ini_.WriteString(name_of_bucket(length, open), k, w);
    return true;
}

uint32_t WordBase::bucket_section(int length, int index) const {
    if (static_cast<size_t>(length) >= bucket_sections_.size()) return kNoSection;
    const auto& at = bucket_sections_[length];
    return static_cast<size_t>(index) < at.size() ? at[index] : kNoSection;
}

const std::string& WordBase::name_of_bucket(int length, int index) {
    if (static_cast<size_t>(length) >= bucket_names_.size()) bucket_names_.resize(length + 1);
    auto& names = bucket_names_[length];
    while (names.size() <= static_cast<size_t>(index))
        names.push_back(bucket_name(length, static_cast<int>(names.size())));
    return names[index];
}

size_t WordBase::keys_in_bucket(int length, int index) {
    // Where the bucket stands, when the cache knows it: no lookup by name.
    const uint32_t section = bucket_section(length, index);
    if (section != kNoSection) return ini_.peek_key_count_at(section);
    return ini_.peek_key_count(name_of_bucket(length, index));
}

template <class Write>
void WordBase::guarded(Write&& write) {
    try {
        write();
    } catch (...) {
        redo_ = true;
        written_mark_ = {};
        try {
            ini_.reread();
        } catch (...) {
            // Unreadable now: the error on its way is the one to show.
        }
        throw;
    }
}

void WordBase::redo_if_needed() {
    if (!redo_ && !ini_.changed_on_disk()) return;
    redo_ = true;
    ini_.reread();
    std::string w;
    pending_.for_each([&](std::string_view word) {
        ini_.file_system().reached(FileSystem::Moment::kWordAddedAgain);
        w.assign(word);
        store(w, sort_letters(w));
    });
    redo_ = false;
}

void WordBase::begin_batch() {
    ini_.begin_batch();
}

void WordBase::checkpoint_step(std::chrono::milliseconds every) {
    if (redo_) {
        checkpoint();
        return;
    }
    guarded([&] {
        if (!ini_.write_under_way()) written_mark_ = pending_.end();
        if (!ini_.write_step(every)) return;
        IniFile::WriteLock lock(ini_);
        if (ini_.changed_on_disk()) {
            redo_if_needed();
            ini_.checkpoint();
            pending_.clear();
        } else {
            ini_.commit_write();
            pending_.drop_before(written_mark_);
        }
        written_mark_ = {};
    });
}

void WordBase::checkpoint() {
    if (pending_.empty() && !redo_ && ini_.clean()) return;
    guarded([&] {
        IniFile::WriteLock lock(ini_);
        redo_if_needed();
        ini_.checkpoint();
        pending_.clear();
        written_mark_ = {};
    });
}

void WordBase::end_batch() {
    LITOMER_CHECK(ini_.batch_depth() > 0, "end_batch without begin_batch");
    if (ini_.batch_depth() == 1) {
        try {
            checkpoint();
        } catch (...) {
            ini_.end_batch();  // the copy was read again: nothing left to write
            throw;
        }
    }
    ini_.end_batch();
}

int WordBase::find_anagrams(std::string_view word, WordList& results) {
    ini_.refresh();
    // The key as it is: a blank inside the word stays in it, so no stored
    // word (none holds a blank) is found.
    return find_by_letter_key(letter_key(word), results);
}

int WordBase::find_by_letter_key(std::string_view key, WordList& results) {
    int length = static_cast<int>(key.size());
    int n = bucket_count(length);
    std::string_view v;
    if (locate_key(length, n, key, v) < 0) return 0;
    return split_words(v, results);
}

int WordBase::find_anagrams_at(const KeyList& keys, size_t i, WordList& results) {
    std::string_view key = keys[i];
    std::string_view value;
    const std::string* section = nullptr;
    int length = 0, index = 0;
    // The usual case: a key that stands once in the base, in its own bucket,
    // is read right where the list found it.
    if (keys.current() && ini_.peek_entry_of(keys.line(i), value, section) &&
        is_own_letter_key(key)) {
        // Consecutive keys mostly share a section: its name is read once.
        if (section != parsed_section_ || ini_.sections_generation() != parsed_generation_) {
            parsed_section_ = section;
            parsed_generation_ = ini_.sections_generation();
            parsed_bucket_ =
                parse_bucket_name(*section, length, index) && index < bucket_count(length);
            parsed_length_ = length;
        }
        if (parsed_bucket_ && parsed_length_ == static_cast<int>(key.size()))
            return value.empty() ? 0 : split_words(value, results);
    }
    return find_anagrams_of_key(key, results);
}

bool WordBase::words_in_line(uint32_t line, int length, std::string_view& key,
                             std::string_view& words) const {
    // The keys of a length come from its bucket sections, each of which a
    // lookup by name reaches: the line holds the words when its key is the
    // only one of its text in the base and is its own letter key of that length.
    return length > 0 && ini_.peek_entry_of_length(line, static_cast<size_t>(length), key, words) &&
           is_own_letter_key(key);
}

void WordBase::make_room_for_words(WordList& words) {
    constexpr size_t kRoomPerWord = 24;  // bytes
    const size_t lines = ini_.line_count();
    words.reserve(lines, lines * kRoomPerWord);
}

int WordBase::add_words_of(std::string_view words, WordList& results) {
    return words.empty() ? 0 : split_words(words, results);
}

int WordBase::find_anagrams_of_key(std::string_view key, WordList& results) {
    if (is_own_letter_key(key)) return find_by_letter_key(key, results);
    return find_by_letter_key(letter_key(key), results);
}

}  // namespace litomer
