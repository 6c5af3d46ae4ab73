// The words of a write batch not yet in the file, in the order added. A word
// is kept as the place of its text in the base's copy in memory (a byte or
// two: a million words of an import cost about a MiB, not their letters
// again; see DeltaList) for as long as that copy lives; before the copy is
// dropped, every place is turned into text of its own (see keep_text). Text
// is kept in chunks of about a MiB: a word costs its letters and a
// separator, not a string object, and the list never moves as it grows.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/Check.h"
#include "base/DeltaList.h"

namespace litomer {

class PendingWords {
  public:
    // A place in the list: the words added before it.
    struct Mark {
        uint64_t words = 0;
    };

    // Adds word, which holds no line break (the separator). Words kept as
    // text come before those kept as places: text is added only while no
    // place is kept.
    void add(std::string_view word) {
        LITOMER_CHECK(word.find('\n') == std::string_view::npos,
                      "PendingWords: a word with a line break");
        LITOMER_CHECK(places_.empty(), "PendingWords: text added behind places");
        append_text(word);
        ++added_;
    }
    // Adds a word by the place of its text in the copy in memory.
    void add_place(uint32_t place) {
        places_.push_back(place);
        ++added_;
    }
    // Turns every place into text, in order; text_at(place) gives the word
    // at a place. Called before the copy the places point into is dropped.
    template <class TextAt>
    void keep_text(TextAt&& text_at) {
        for (const uint32_t place : places_) {
            const std::string_view word = text_at(place);
            LITOMER_CHECK(word.find('\n') == std::string_view::npos,
                          "PendingWords: a word with a line break");
            append_text(word);
        }
        places_.clear();
    }
    bool empty() const { return chunks_.empty() && places_.empty(); }
    bool has_places() const { return !places_.empty(); }
    void clear() {
        chunks_.clear();
        places_.clear();
        dropped_ = added_;
    }
    // The place after the last word added.
    Mark end() const { return Mark{added_}; }
    // The words ever dropped or cleared: those that reached the file.
    uint64_t dropped() const { return dropped_; }
    // Drops the words before mark (taken by end() since the last drop or
    // clear; an older mark drops nothing more).
    void drop_before(Mark mark) {
        LITOMER_CHECK(mark.words <= added_, "PendingWords: a mark beyond the words");
        if (mark.words <= dropped_) return;
        uint64_t n = mark.words - dropped_;
        dropped_ = mark.words;
        while (n > 0 && !chunks_.empty()) {
            std::string& chunk = chunks_.front();
            size_t at = 0;
            while (n > 0 && at < chunk.size()) {
                at = chunk.find('\n', at) + 1;
                --n;
            }
            if (at >= chunk.size()) {
                chunks_.erase(chunks_.begin());
            } else {
                chunk.erase(0, at);
            }
        }
        const size_t from_places = static_cast<size_t>(std::min<uint64_t>(n, places_.size()));
        places_.pop_front(from_places);
    }
    // Calls f with each word, in the order added; every word must be kept
    // as text (keep_text).
    template <class F>
    void for_each(F&& f) const {
        LITOMER_CHECK(places_.empty(), "PendingWords: words read while kept as places");
        for (const std::string& chunk : chunks_) {
            size_t start = 0;
            while (start < chunk.size()) {
                const size_t end = chunk.find('\n', start);
                f(std::string_view(chunk).substr(start, end - start));
                start = end + 1;
            }
        }
    }

  private:
    void append_text(std::string_view word) {
        if (chunks_.empty() || chunks_.back().size() + word.size() + 1 > kChunk) {
            chunks_.emplace_back();
            chunks_.back().reserve(std::max(kChunk, word.size() + 1));
        }
        chunks_.back().append(word).push_back('\n');
    }

    static constexpr size_t kChunk = size_t{1} << 20;
    std::vector<std::string> chunks_;
    // After the text words, in order.
    LongDeltaList places_;
    uint64_t added_ = 0;    // words ever added
    uint64_t dropped_ = 0;  // words ever dropped (or cleared)
};

}  // namespace litomer
