#include "search/PhraseSearch.h"

#include <algorithm>
#include <array>

#include "base/Check.h"
#include "search/PhraseWords.h"
#include "search/ProgressText.h"
#include "search/RussianLetters.h"
#include "search/TileRack.h"
#include "text/Text.h"

namespace litomer {

namespace {

// Steps of the search between two pumps.
constexpr int kStepsPerPump = 4096;

// The letters still to be used, counted by folded character. A count below
// zero is a letter taken by a blank; deficit is the number of such letters.
struct Tiles {
    std::array<int, 256> left{};
    int blanks = 0;
    int deficit = 0;

    // Takes the characters of a folded key; false (and nothing taken) when
    // they need more blanks than there are, or a blank for a non-letter.
    bool take(std::string_view key) {
        size_t i = 0;
        for (; i < key.size(); ++i) {
            const auto c = static_cast<unsigned char>(key[i]);
            if (--left[c] >= 0) continue;
            ++deficit;
            if (deficit > blanks || !is_letter(static_cast<char>(c))) {
                give(key.substr(0, i + 1));
                return false;
            }
        }
        return true;
    }
    void give(std::string_view key) {
        for (char ch : key) {
            const auto c = static_cast<unsigned char>(ch);
            if (left[c]++ < 0) --deficit;
        }
    }
    // The letters left, in letter-key order (all of them: no blank is left).
    std::string key_of_rest() const {
        std::string key;
        for (int s = -128; s < 128; ++s) {
            const auto c = static_cast<unsigned char>(s);
            if (left[c] > 0) key.append(static_cast<size_t>(left[c]), static_cast<char>(c));
        }
        return key;
    }
};

class PhraseRun {
  public:
    PhraseRun(const PhraseQuery& q, const PhraseWords& words, std::vector<std::string> with,
              Tiles tiles, RunContext& ctx)
        : q_(q), words_(words), with_(std::move(with)), tiles_(tiles), ctx_(ctx) {
        for (int c = 0; c < 256; ++c)
            if (tiles_.left[c] > 0) letters_.push_back(static_cast<unsigned char>(c));
    }

    // Searches answers of least_words to most_words words of the base over
    // length letters; false when stopped.
    bool run(int length, int least_words, int most_words) {
        least_ = least_words;
        most_ = most_words;
        if (length == 0) {
            if (least_ == 0) emit();
        } else if (most_ > 0) {
            search(0, length, 0);
        }
        return !stopped_;
    }

  private:
    bool over() const { return stopped_ || limit_reached_; }

    void step() {
        if (++steps_ < kStepsPerPump) return;
        steps_ = 0;
        pump();
    }
    void pump() {
        ctx_.pump();
        if (!ctx_.running()) stopped_ = true;
    }

    void emit() {
        std::vector<std::string_view> all(with_.begin(), with_.end());
        for (size_t i : chosen_) all.push_back(words_.word(i));
        std::stable_sort(all.begin(), all.end(), AnswerWordLess);
        std::string line;
        for (std::string_view w : all) {
            if (!line.empty()) line += ' ';
            line += w;
        }
        ctx_.found(line);
        ++answers_;
        if (q_.limit > 0 && answers_ >= q_.limit) limit_reached_ = true;
        pump();
    }

    // Chooses the depth-th word (depth words chosen, rest letters to write)
    // among the words from index from on.
    void search(int depth, int rest, size_t from) {
        const int most_left = most_ - depth;
        // Every tile left needs a word that holds its letter, and the words
        // come in index order: past the last word holding one of those
        // letters, no choice can use all the tiles.
        size_t end = words_.size();
        for (unsigned char c : letters_)
            if (tiles_.left[c] > 0) end = std::min(end, words_.end_of_letter(c));
        if (end <= from) return;
        // A last word that takes every letter left.
        if (depth + 1 >= least_) finish(rest, from, end);
        if (most_left < 2 || over()) return;
        // A word that leaves room for at least one more: it leaves at least
        // the shortest length, and the words after it (none longer) can
        // write the rest.
        const int longest = rest - std::max(q_.min_length, 1);
        const int shortest = (rest + most_left - 1) / most_left;
        if (longest < shortest) return;
        size_t i = std::max(from, words_.first_at_most(longest));
        const size_t first = i;
        for (; i < end && words_.length(i) >= shortest && !over(); ++i) {
            step();
            if (depth == 0) show_progress(i - first, end - first);
            if (!tiles_.take(words_.key(i))) continue;
            chosen_.push_back(i);
            search(depth + 1, rest - words_.length(i), i);
            chosen_.pop_back();
            tiles_.give(words_.key(i));
        }
    }

    // The answers whose last word takes the rest letters left, among the
    // words from index from up to end.
    void finish(int rest, size_t from, size_t end) {
        if (over()) return;
        if (tiles_.deficit == tiles_.blanks) {
            // No blank left: the letters left are the word's key.
            const auto [first, last] = words_.with_key(tiles_.key_of_rest());
            for (const uint32_t* p = std::lower_bound(first, last, from); p != last && !over(); ++p)
                emit_with(*p);
            return;
        }
        for (size_t i = std::max(from, words_.first_at_most(rest));
             i < end && words_.length(i) == rest && !over(); ++i) {
            step();
            if (!tiles_.take(words_.key(i))) continue;
            emit_with(i);
            tiles_.give(words_.key(i));
        }
    }

    void emit_with(size_t i) {
        chosen_.push_back(i);
        emit();
        chosen_.pop_back();
    }

    void show_progress(size_t done, size_t all) {
        const long long percent = all ? static_cast<long long>(done * 100 / all) : 100;
        if (guard_.changed(percent)) {
            ctx_.progress(fraction_progress(static_cast<long long>(done),
                                            static_cast<long long>(all), percent));
        }
    }

    const PhraseQuery& q_;
    const PhraseWords& words_;
    std::vector<std::string> with_;
    Tiles tiles_;
    RunContext& ctx_;
    std::vector<unsigned char> letters_;  // the letters of the tiles, each once
    int least_ = 0, most_ = 0;
    std::vector<size_t> chosen_;
    long long answers_ = 0;
    int steps_ = 0;
    bool stopped_ = false;
    bool limit_reached_ = false;
    ProgressGuard guard_;
};

}  // namespace

bool search_phrases(WordBase& base, const PhraseQuery& q, RunContext& ctx) {
    LITOMER_CHECK(q.blanks >= 0, "search_phrases: blanks below 0");
    LITOMER_CHECK(q.min_words >= 1 && q.min_words <= q.max_words,
                  "search_phrases: words out of range");
    LITOMER_CHECK(q.min_length >= 1, "search_phrases: shortest word below 1");
    LITOMER_CHECK(q.limit >= 0, "search_phrases: limit below 0");
    Tiles tiles;
    tiles.blanks = q.blanks;
    long long length = q.blanks;
    for (char c : q.letters) {
        ++tiles.left[upper_letter(c, q.yo_as_e)];
        ++length;
    }
    // The words asked for take their tiles first.
    std::vector<std::string> with;
    for (const std::string& w : q.with) {
        LITOMER_CHECK(!w.empty(), "search_phrases: an empty word to hold");
        if (!tiles.take(PhraseWords::folded_key(w, q.yo_as_e))) return true;
        with.push_back(AnsiLowerCase(w));
        length -= static_cast<long long>(w.size());
    }
    const int held = static_cast<int>(with.size());
    if (held > q.max_words || length + held == 0) return true;
    const int least = std::max(q.min_words - held, 0);
    const int most = q.max_words - held;
    // The words of the base must fit the tiles left.
    std::string left;
    for (int c = 0; c < 256; ++c)
        if (tiles.left[c] > 0)
            left.append(static_cast<size_t>(tiles.left[c]), static_cast<char>(c));
    const TileRack rack(left, tiles.blanks - tiles.deficit, q.yo_as_e);
    PhraseWords words;
    if (length > 0 && most > 0 &&
        !words.gather(base, rack, q.min_length, q.yo_as_e, q.keep_word, ctx))
        return false;
    PhraseRun run(q, words, std::move(with), tiles, ctx);
    return run.run(static_cast<int>(length), least, most);
}

}  // namespace litomer
