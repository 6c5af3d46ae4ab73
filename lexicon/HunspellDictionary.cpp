#include "lexicon/HunspellDictionary.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <unordered_set>
#include <utility>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "lexicon/DicEntry.h"
#include "lexicon/DictionaryError.h"
#include "lexicon/WholeFile.h"
#include "lexicon/WordSet.h"

namespace litomer::lexicon {

namespace {

// Takes the words an entry makes, keeps those Windows-1251 holds (and that
// hold no control character), each once; an empty word is none.
// The words of a few entries are gathered and go into the list together, in
// order, so the list's memory for all of them is fetched at once.
class FormSink {
  public:
    FormSink(WordList& list, const std::string& dic_name) : list_(list), dic_name_(dic_name) {}
    void reserve(size_t words) { set_.reserve(words); }
    void take(std::u32string_view word) {
        if (word.empty()) return;
        const size_t start = bytes_.size();
        for (const char32_t c : word) {
            const char b = c < 0x20 ? 0 : cp1251_byte(c);
            if (b == 0) {
                bytes_.resize(start);
                utf8_.clear();
                append_utf8(word, utf8_);
                if (left_out_.insert(utf8_).second) ++list_.left_out;
                return;
            }
            bytes_.push_back(b);
        }
        ends_.push_back(bytes_.size());
    }
    // The same for a word whose parts are Windows-1251 text already.
    void take(std::string_view a, std::string_view b, std::string_view c = {}) {
        if (a.size() + b.size() + c.size() == 0) return;
        bytes_.append(a).append(b).append(c);
        ends_.push_back(bytes_.size());
    }
    // Flushes once enough words wait for their fetches to overlap.
    void flush_when_full() {
        if (ends_.size() >= 64) flush();
    }
    // Puts the words taken since the last flush into the list.
    void flush() {
        if (set_.text().size() + bytes_.size() + 2 * ends_.size() >= UINT32_MAX)
            throw DictionaryError(dic_name_ + ": the word list would reach 4 GiB");
        hashes_.clear();
        size_t start = 0;
        for (const size_t end : ends_) {
            hashes_.push_back(WordSet::hash(std::string_view(bytes_).substr(start, end - start)));
            set_.prefetch(hashes_.back());
            start = end;
        }
        start = 0;
        for (size_t i = 0; i < ends_.size(); ++i) {
            set_.insert(std::string_view(bytes_).substr(start, ends_[i] - start), hashes_[i]);
            start = ends_[i];
        }
        bytes_.clear();
        ends_.clear();
    }
    void finish() {
        flush();
        list_.words = static_cast<long long>(set_.size());
        list_.text = set_.take_text();
    }

  private:
    WordList& list_;
    const std::string& dic_name_;
    WordSet set_;
    std::string bytes_;         // the gathered words, one after the other
    std::vector<size_t> ends_;  // where each ends in bytes_
    std::vector<uint64_t> hashes_;
    std::string utf8_;
    std::unordered_set<std::string> left_out_;
};

bool applies(const AffixRule& r, std::u32string_view root, bool prefix, bool full_strip) {
    const size_t strip = r.strip.size();
    if (root.size() < strip || (root.size() == strip && !full_strip)) return false;
    const std::u32string_view end =
        prefix ? root.substr(0, strip) : root.substr(root.size() - strip);
    return end == r.strip && r.condition.holds(root, !prefix);
}

// The word list of the .dic text dic (see HunspellDictionary::words). When
// pages is not null, dic lies in memory of its own that begins there, and
// the pages of the lines already expanded go back to the system as the
// expansion goes on: the text is gone afterwards.
WordList expand(const AffixFile& aff, std::string_view dic, const std::string& dic_name,
                WordChoice choice, char* pages) {
    WordList list;
    FormSink sink(list, dic_name);
    std::string_view text = dic;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);

    // The first line: the number of entries, a hint that may be wrong.
    size_t pos = std::min(text.find('\n'), text.size());
    {
        std::string_view first = text.substr(0, pos);
        while (!first.empty() &&
               (first.back() == '\r' || first.back() == ' ' || first.back() == '\t'))
            first.remove_suffix(1);
        while (!first.empty() && (first.front() == ' ' || first.front() == '\t'))
            first.remove_prefix(1);
        const bool digits =
            !first.empty() && first.size() <= 12 &&
            std::all_of(first.begin(), first.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (!digits)
            throw DictionaryError(dic_name + " line 1: no word count (is this a .dic file?)");
        // Room for the words at once, by the count but never beyond what
        // the lines there are can make: a count that lies costs no memory.
        const auto lines = static_cast<long long>(std::count(text.begin(), text.end(), '\n'));
        const long long hint = std::min(std::stoll(std::string(first)), lines);
        const long long per_entry = choice == WordChoice::kForms ? 10 : 1;
        sink.reserve(static_cast<size_t>(hint * per_entry));
    }

    const bool forms = choice == WordChoice::kForms;
    const bool full_strip = aff.full_strip();
    DicEntry entry;
    std::u32string root, form;
    std::string root_bytes;
    std::vector<Flag> flags, unique;
    std::unordered_set<Flag> seen;
    std::vector<const AffixRule*> prefixes, suffixes;  // applied, cross products allowed

    auto has = [&unique](std::optional<Flag> f) {
        return f && std::find(unique.begin(), unique.end(), *f) != unique.end();
    };

    const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    size_t given_back = 0;  // the bytes from pages on given back
    while (pos < text.size()) {
        const size_t start = pos + 1;
        if (pages != nullptr) {
            const auto done = static_cast<size_t>(text.data() + start - pages) / page * page;
            if (done - given_back >= (size_t{256} << 10)) {
                ::madvise(pages + given_back, done - given_back, MADV_DONTNEED);
                given_back = done;
            }
        }
        pos = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, pos - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!split_dic_line(line, entry)) continue;

        // The root in Windows-1251: its forms are then made of bytes. Its
        // characters are decoded only where a form needs them (an added
        // text the code page lacks) or when the code page cannot hold it.
        root.clear();
        flags.clear();
        bool root_in_cp1251 =
            !entry.word.empty() && decode_to_cp1251(aff.charset(), entry.word, root_bytes);
        if (entry.word.empty() || (!root_in_cp1251 && !decode(aff.charset(), entry.word, root)) ||
            !aff.parse_flags(entry.flags, flags)) {
            ++list.bad_entries;
            continue;
        }
        if (!root_in_cp1251) root_in_cp1251 = word_to_cp1251(root, root_bytes);
        auto root_chars = [&]() -> const std::u32string& {
            if (root.empty()) decode(aff.charset(), entry.word, root);
            return root;
        };
        ++list.entries;
        // Each flag once, in the order first written.
        unique.clear();
        if (flags.size() <= 32) {
            for (const Flag f : flags)
                if (std::find(unique.begin(), unique.end(), f) == unique.end()) unique.push_back(f);
        } else {
            seen.clear();
            for (const Flag f : flags)
                if (seen.insert(f).second) unique.push_back(f);
        }
        if (has(aff.forbidden()) || has(aff.only_in_compound())) {
            ++list.not_words;
            continue;
        }
        const std::string_view rb = root_bytes;
        if (!has(aff.need_affix())) {
            if (root_in_cp1251) {
                sink.take(rb, {});
            } else {
                sink.take(root);
            }
        }
        if (!forms) {
            // Headwords: the gathered words go in as often as forms do, not
            // all at the end (which held the whole list three times over).
            sink.flush_when_full();
            continue;
        }

        prefixes.clear();
        suffixes.clear();
        // A form whose added text the code page lacks, made of characters.
        auto take_in_characters = [&](const AffixRule& r, bool prefix) {
            const std::u32string& root = root_chars();
            form.clear();
            if (prefix) {
                form.append(r.add);
                form.append(root, r.strip.size());
            } else {
                form.append(root, 0, root.size() - r.strip.size());
                form.append(r.add);
            }
            sink.take(form);
        };
        for (const Flag f : unique) {
            const AffixGroup* g = aff.group(f);
            if (g == nullptr) {
                if (!aff.names_flag(f)) ++list.unknown_flags;
                continue;
            }
            const bool prefix = g->prefix();
            if (root_in_cp1251) {
                for (const AffixGroup::Cp1251Test& t : g->cp1251_candidates(rb)) {
                    if (!t.applies(*g, rb, full_strip)) continue;
                    const AffixRule& r = g->rules()[t.rule];
                    if (!r.add_in_cp1251) {
                        take_in_characters(r, prefix);
                    } else if (prefix) {
                        sink.take(r.add_cp1251, rb.substr(r.strip_cp1251.size()));
                    } else {
                        sink.take(rb.substr(0, rb.size() - r.strip_cp1251.size()), r.add_cp1251);
                    }
                    if (g->cross()) (prefix ? prefixes : suffixes).push_back(&r);
                }
                continue;
            }
            const char32_t outer = prefix ? root.front() : root.back();
            for (const uint32_t i : g->candidates(outer)) {
                const AffixRule& r = g->rules()[i];
                if (!applies(r, root, prefix, full_strip)) continue;
                take_in_characters(r, prefix);
                if (g->cross()) (prefix ? prefixes : suffixes).push_back(&r);
            }
        }
        const size_t root_length = root_in_cp1251 ? rb.size() : root.size();
        for (const AffixRule* p : prefixes) {
            for (const AffixRule* s : suffixes) {
                const size_t stripped = p->strip.size() + s->strip.size();
                if (root_length < stripped || (root_length == stripped && !full_strip)) continue;
                if (root_in_cp1251 && p->add_in_cp1251 && s->add_in_cp1251) {
                    sink.take(p->add_cp1251, rb.substr(p->strip.size(), rb.size() - stripped),
                              s->add_cp1251);
                    continue;
                }
                const std::u32string& root = root_chars();
                form.assign(p->add);
                form.append(root, p->strip.size(), root.size() - stripped);
                form.append(s->add);
                sink.take(form);
            }
        }
        sink.flush_when_full();
    }
    sink.finish();
    return list;
}

}  // namespace

HunspellDictionary::HunspellDictionary(AffixFile aff, PageText dic, std::string dic_name)
    : aff_(std::move(aff)), dic_(std::move(dic)), dic_name_(std::move(dic_name)) {}

HunspellDictionary::HunspellDictionary(const std::string& aff_path, const std::string& dic_path)
    // The members are made in order: the .aff is read (and judged) first.
    : aff_(AffixFile::parse(read_whole_file(aff_path), aff_path)),
      dic_(read_whole_file_pages(dic_path)),
      dic_name_(dic_path) {}

HunspellDictionary HunspellDictionary::from_text(std::string_view aff_text, std::string dic_text,
                                                 const std::string& aff_name,
                                                 const std::string& dic_name) {
    PageText dic{Block(dic_text.size()), dic_text.size()};
    if (!dic_text.empty()) std::memcpy(dic.block.data(), dic_text.data(), dic_text.size());
    return HunspellDictionary(AffixFile::parse(aff_text, aff_name), std::move(dic), dic_name);
}

WordList HunspellDictionary::words(WordChoice choice) const {
    return expand(aff_, dic_.view(), dic_name_, choice, nullptr);
}

WordList HunspellDictionary::read_word_list(const std::string& aff_path,
                                            const std::string& dic_path, WordChoice choice) {
    WordList list;
    {
        HunspellDictionary dictionary(aff_path, dic_path);
        // The .dic's pages go back as its lines are expanded.
        list = expand(dictionary.aff_, dictionary.dic_.view(), dictionary.dic_name_, choice,
                      dictionary.dic_.block.data());
    }
    // The dictionary is gone; the general allocator may still keep the
    // memory of its text and tables for later use, which would count as the
    // program's all through the import. The list itself is in memory of its
    // own (PageText) and stays.
#if defined(__GLIBC__)
    ::malloc_trim(0);
#endif
    return list;
}

}  // namespace litomer::lexicon
