// The words of a write batch not yet in the file, in the order added, kept
// as text in chunks of about a MiB: a million words cost their letters and
// a separator each, not a string object each, and the list never moves as
// it grows.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/Check.h"

namespace litomer {

class PendingWords {
  public:
    // A place in the list: the words added before it.
    struct Mark {
        size_t chunk = 0;
        size_t offset = 0;
    };

    // Adds word, which holds no line break (the separator).
    void add(std::string_view word) {
        LITOMER_CHECK(word.find('\n') == std::string_view::npos,
                      "PendingWords: a word with a line break");
        if (chunks_.empty() || chunks_.back().size() + word.size() + 1 > kChunk) {
            chunks_.emplace_back();
            chunks_.back().reserve(std::max(kChunk, word.size() + 1));
        }
        chunks_.back().append(word).push_back('\n');
    }
    bool empty() const { return chunks_.empty(); }
    void clear() { chunks_.clear(); }
    // The place after the last word added.
    Mark end() const {
        return chunks_.empty() ? Mark{} : Mark{chunks_.size() - 1, chunks_.back().size()};
    }
    // Drops the words before mark (taken by end() since the last drop).
    void drop_before(Mark mark) {
        if (chunks_.empty()) return;
        LITOMER_CHECK(mark.chunk < chunks_.size() && mark.offset <= chunks_[mark.chunk].size(),
                      "PendingWords: a mark beyond the words");
        chunks_.erase(chunks_.begin(), chunks_.begin() + static_cast<std::ptrdiff_t>(mark.chunk));
        chunks_.front().erase(0, mark.offset);
        if (chunks_.size() == 1 && chunks_.front().empty()) chunks_.clear();
    }
    // Calls f with each word, in the order added.
    template <class F>
    void for_each(F&& f) const {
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
    static constexpr size_t kChunk = size_t{1} << 20;
    std::vector<std::string> chunks_;
};

}  // namespace litomer
