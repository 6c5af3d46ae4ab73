// The walk the letter searches share: the keys of one length, each tested,
// the words of those that pass collected.
//
// A walk has two steps. First the keys are tested, without a pump and, when
// they are many, on two threads, and the words of those that pass go to the
// results at once: the keys' records and texts are fetched from memory ahead
// of their turn, and a key's words are mostly read right on its line. Then
// the keys are walked in order with one ctx.pump() each; when the walk ends
// early (a stop), or the base was read again meanwhile (the keys are gone),
// the words of the keys whose turn did not come while the keys were there
// are dropped, so the results are those of a walk that tested each key at
// its turn.
#pragma once

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <exception>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/KeyList.h"
#include "base/WordBase.h"
#include "search/BlockClaims.h"
#include "search/FoundKeys.h"
#include "search/RunContext.h"
#include "search/WalkHelper.h"

namespace litomer {

// A test may also keep only some words of the keys that pass: a test with a
// member keep(word) has the words it refuses dropped as they are read.
template <class Test>
constexpr bool kKeepsWords = requires(const Test& t, std::string_view w) {
    { t.keep(w) } -> std::convertible_to<bool>;
};

// Drops the words from place from on in results that test does not keep.
template <class Test>
void keep_words(const Test& test, WordList& results, size_t from) {
    if constexpr (kKeepsWords<Test>) {
        results.keep_if(from, [&test](std::string_view w) { return test.keep(w); });
    }
}

// Gathers the keys of the length's bucket sections into base.search_keys()
// (ctx.pump() before each section); false when a stop came meanwhile.
// Raises EConvertError for a section name whose length prefix is no number.
inline bool gather_keys_of_length(WordBase& base, int length, RunContext& ctx) {
    KeyList& keys = base.search_keys();
    keys.clear();
    // The pumps first, then the sections at once: the keys are only looked
    // at once every section's pump is made.
    const auto sections = static_cast<size_t>(base.bucket_count(length));
    if (!ctx.running() || ctx.pump_many(sections) < sections || !ctx.running()) return false;
    base.length_keys(length, keys);
    return true;
}

// Where the words that a walk over keys found end once every found key's
// turn has come, when no turn needs to be taken one key at a time: the
// context takes no pumps (RunContext::wants_pumps), nothing stopped the
// search, and the base was not read again (the keys are current). found is
// in walking order, its words from mark on. Otherwise false: the keys are
// then gone over in turn.
inline bool words_kept_at_once(const RunContext& ctx, const KeyList& keys,
                               const std::vector<FoundKeys::Key>& found, size_t mark, size_t& end) {
    if (ctx.wants_pumps() || !keys.current() || !ctx.running()) return false;
    end = found.empty() ? mark : found.back().end;
    return true;
}

// The keys at walking places [from, to) of keys (gathered for that length;
// walking place n is key n, or key count-1-n when backwards) whose
// letter_mask holds every bit of need and that pass the test, added to out
// in walking order, their words (lower-cased, in stored order) appended to
// results. The test is test(keys, i), asked before the key's line is read;
// with KeyFirst, test(key), asked with the key's text once its line is read.
// A test that keeps words (kKeepsWords) has the others dropped. Pumps
// nothing.
// With LookUpLater, a key whose words are not on its line is added to out
// with end kLookUp and nothing is looked up: the base is then only read, and
// another thread may do the same meanwhile (see find_passed_keys_on_two_threads).
template <bool KeyFirst = false, bool LookUpLater = false, class Test>
void find_passed_keys(WordBase& base, const KeyList& keys, int length, size_t from, size_t to,
                      bool backwards, uint32_t need, Test& test, FoundKeys& out,
                      WordList& results) {
    // The words of the i-th key: read on its line (text) when in_line, else
    // looked up.
    auto add = [&](size_t i, bool in_line, std::string_view text) {
        const size_t before = results.size();
        if (in_line) {
            WordBase::add_words_of(text, results);
        } else if constexpr (LookUpLater) {
            out.keys.push_back({static_cast<uint32_t>(i), FoundKeys::kLookUp});
            return;
        } else {
            base.find_anagrams_at(keys, i, results);
        }
        keep_words(test, results, before);
        out.keys.push_back({static_cast<uint32_t>(i), FoundKeys::end_at(results.size())});
    };
    const size_t count = keys.size();
    if (from >= to) return;
    auto at = [&](size_t n) { return backwards ? count - 1 - n : n; };
    // A block of keys is passed over by their masks first; when the masks
    // ask for letters, the records and texts of the keys left are then
    // fetched from memory some keys ahead of their turn (a scan that asks
    // nothing of the masks mostly passes over keys by a test of its own).
    constexpr size_t kBlock = 2048, kRecordAhead = 16, kTextAhead = 8, kRunsAhead = 4;
    const bool fetch = need != 0;
    uint32_t left[kBlock];       // the places of the keys left in the block
    uint32_t left_line[kBlock];  // and their lines
    // The run of the key at walking place n: the walk steps through the
    // runs in turn.
    size_t run = keys.run_of(at(from));
    for (size_t n = from; n < to;) {
        const size_t end = std::min(to, n + kBlock);
        size_t m = 0;
        if (keys.current()) {
            const uint32_t* masks = keys.masks_by_line();
            // A run at a time: its keys stand on consecutive lines.
            while (n < end) {
                const size_t i = at(n);
                if (backwards)
                    while (i < keys.run_start(run)) --run;
                else
                    while (i >= keys.run_end(run)) ++run;
                // The masks of the run some runs ahead are fetched meanwhile:
                // the sections of a length stand apart in the base, between
                // those of other lengths, where nothing else foresees them.
                // (Backwards from the first runs it wraps round: no run.)
                const size_t ahead = backwards ? run - kRunsAhead : run + kRunsAhead;
                if (ahead < keys.run_count()) {
                    const uint32_t* const its = masks + keys.run_line(ahead);
                    const size_t size = keys.run_end(ahead) - keys.run_start(ahead);
                    for (size_t k = 0; k < size; k += 16)
                        __builtin_prefetch(its + k);  // a line each
                    if (size > 0) __builtin_prefetch(its + size - 1);
                }
                const uint32_t line =
                    keys.run_line(run) + static_cast<uint32_t>(i - keys.run_start(run));
                const size_t in_run =
                    backwards ? i - keys.run_start(run) + 1 : keys.run_end(run) - i;
                const size_t take = std::min(in_run, end - n);
                const auto first = static_cast<uint32_t>(i);
                if (backwards) {
                    for (uint32_t k = 0; k < take; ++k) {
                        left[m] = first - k;
                        left_line[m] = line - k;
                        m += (masks[line - k] & need) == need;
                    }
                } else {
                    for (uint32_t k = 0; k < take; ++k) {
                        left[m] = first + k;
                        left_line[m] = line + k;
                        m += (masks[line + k] & need) == need;
                    }
                }
                n += take;
            }
        } else {
            for (; n < end; ++n) left[m++] = static_cast<uint32_t>(at(n));  // gone: tested
        }
        if (fetch)
            for (size_t j = 0; j < std::min(m, kRecordAhead); ++j)
                keys.fetch_line_ahead(left_line[j], false);
        for (size_t j = 0; j < m; ++j) {
            if (fetch && j + kRecordAhead < m)
                keys.fetch_line_ahead(left_line[j + kRecordAhead], false);
            if (fetch && j + kTextAhead < m) keys.fetch_line_ahead(left_line[j + kTextAhead], true);
            const size_t i = left[j];
            std::string_view key, words;
            // A key that is gone is looked up (and gives nothing).
            auto in_line = [&] {
                return keys.current() && base.words_in_line(left_line[j], length, key, words);
            };
            if constexpr (KeyFirst) {
                const bool here = in_line();
                if (!test(here ? key : keys[i])) continue;
                add(i, here, words);
            } else {
                if (!test(keys, i)) continue;
                add(i, in_line(), words);
            }
        }
    }
}

// Adds the keys that a find_passed_keys with LookUpLater found, [first,
// last), to out, and their words, taken from words from place from on (the
// words of the keys before first end there), to results, in walking order;
// the words of a key marked kLookUp are looked up now (those test does not
// keep dropped).
template <class Test>
void settle_found(WordBase& base, const KeyList& keys, const FoundKeys::Key* first,
                  const FoundKeys::Key* last, size_t from, const WordList& words, const Test& test,
                  FoundKeys& out, WordList& results) {
    for (const FoundKeys::Key* k = first; k < last;) {
        if (k->end == FoundKeys::kLookUp) {
            const size_t before = results.size();
            base.find_anagrams_at(keys, k->index, results);
            keep_words(test, results, before);
            out.keys.push_back({k->index, FoundKeys::end_at(results.size())});
            ++k;
            continue;
        }
        // The keys up to the next look-up have their words side by side in
        // words: they are copied at once.
        const size_t at = results.size();  // where words[from] goes
        const FoundKeys::Key* run_end = k;
        while (run_end < last && run_end->end != FoundKeys::kLookUp) ++run_end;
        FoundKeys::end_at(at + (run_end[-1].end - from));  // the last end is in range
        for (; k < run_end; ++k)
            out.keys.push_back({k->index, static_cast<uint32_t>(at + (k->end - from))});
        const size_t to = run_end[-1].end;
        results.append(words, from, to);
        from = to;
    }
}

// As above for every key of found, whose words begin words.
template <class Test>
void settle_found(WordBase& base, const KeyList& keys, const FoundKeys& found,
                  const WordList& words, const Test& test, FoundKeys& out, WordList& results) {
    const FoundKeys::Key* first = found.keys.data();
    settle_found(base, keys, first, first + found.keys.size(), 0, words, test, out, results);
}

// As find_passed_keys over every key of keys, when the keys are many with
// the walk shared with another thread. The walk goes in blocks: we take
// them from the first on, the other thread from the last back, until the
// two meet, so that neither waits long for the other however the machine
// shares its cores between them. While both threads walk, they only read
// the base: the keys whose words must be looked up are looked up once both
// are done. The other thread tests with a copy of test: copies must share
// no working state.
template <bool KeyFirst = false, class Test>
void find_passed_keys_on_two_threads(WordBase& base, const KeyList& keys, int length,
                                     bool backwards, uint32_t need, Test& test, FoundKeys& out,
                                     WordList& results) {
    const size_t count = keys.size();
    // Below this a thread costs more than it saves.
    constexpr size_t kSplitAt = 16384;
    if (count < kSplitAt || !keys.current()) {
        find_passed_keys<KeyFirst>(base, keys, length, 0, count, backwards, need, test, out,
                                   results);
        return;
    }
    // Blocks of walking places: big enough that taking one costs nothing,
    // small enough that the last ones even out the two threads.
    constexpr size_t kBlockKeys = 4096;
    const size_t blocks = (count + kBlockKeys - 1) / kBlockKeys;
    auto walk_block = [&](const KeyList& list, size_t block, Test& t, FoundKeys& found,
                          WordList& words) {
        const size_t from = block * kBlockKeys, to = std::min(count, from + kBlockKeys);
        find_passed_keys<KeyFirst, true>(base, list, length, from, to, backwards, need, t, found,
                                         words);
    };
    WalkHelper& helper = WalkHelper::get();
    BlockClaims claims(blocks);
    const KeyList theirs = keys;  // a list of its own: a walk moves a list's hint
    FoundKeys& their_keys = helper.keys;
    WordList& their_words = helper.words;
    // Where each block the other thread took begins in their keys and
    // words, in the order taken (the last block first).
    std::vector<WalkHelper::BlockStart>& their_blocks = helper.blocks;
    their_keys.clear();
    their_words.clear();
    their_blocks.clear();
    Test their_test = test;
    std::exception_ptr failed;
    helper.run([&] {
        try {
            size_t block = 0;
            while (claims.take_last(block)) {
                their_blocks.push_back({their_keys.keys.size(), their_words.size()});
                walk_block(theirs, block, their_test, their_keys, their_words);
            }
        } catch (...) {
            failed = std::current_exception();
            claims.give_up();
        }
    });
    // Our blocks go straight to results.
    const size_t mark = results.size(), out_mark = out.keys.size();
    try {
        size_t block = 0;
        while (claims.take_first(block)) walk_block(keys, block, test, out, results);
    } catch (...) {
        claims.give_up();
        helper.wait();
        throw;
    }
    helper.wait();
    if (failed) std::rethrow_exception(failed);
    const auto later = [](const FoundKeys::Key& k) { return k.end == FoundKeys::kLookUp; };
    if (std::any_of(out.keys.begin() + static_cast<std::ptrdiff_t>(out_mark), out.keys.end(),
                    later)) {
        // Some of our keys wait for a look-up too: our part is settled again.
        FoundKeys our_keys;
        for (size_t k = out_mark; k < out.keys.size(); ++k) {
            FoundKeys::Key key = out.keys[k];
            if (key.end != FoundKeys::kLookUp) key.end -= static_cast<uint32_t>(mark);
            our_keys.keys.push_back(key);
        }
        WordList our_words;
        our_words.append(results, mark, results.size());
        results.resize(mark);
        out.keys.resize(out_mark);
        settle_found(base, keys, our_keys, our_words, test, out, results);
    }
    results.reserve(results.size() + their_words.size(),
                    results.text_size() + their_words.text_size());
    // Their blocks follow ours in walking order from the one taken last.
    const FoundKeys::Key* const their_first = their_keys.keys.data();
    size_t keys_end = their_keys.keys.size();
    for (size_t b = their_blocks.size(); b-- > 0;) {
        const WalkHelper::BlockStart start = their_blocks[b];
        settle_found(base, keys, their_first + start.keys, their_first + keys_end, start.words,
                     their_words, test, out, results);
        keys_end = start.keys;
    }
}

// Gathers the keys of the length's bucket sections (ctx.pump() before each
// section), then takes them in key-list order, or last to first when
// backwards: ctx.pump() (a stop seen there ends the walk before the key is
// tested), and when wanted(keys, i) holds (with KeyFirst, wanted(key) on the
// key's text), the key's words, lower-cased, in stored order, go to results
// (those that wanted keeps, when it keeps words). A key whose letter_mask
// lacks a bit of need is not given to wanted (it cannot hold the letters):
// it is only pumped for, together with the keys around it that are alike.
// wanted is a test without effects: it may be asked of a key before the
// key's turn, and a copy of it on another thread (copies must share no
// working state). Returns ctx.running(). Raises EConvertError for a section
// name whose length prefix is no number.
template <bool KeyFirst = false, class Wanted>
bool scan_keys_of_length(WordBase& base, int length, bool backwards, RunContext& ctx, uint32_t need,
                         Wanted&& wanted, WordList& results) {
    KeyList& keys = base.search_keys();
    if (!gather_keys_of_length(base, length, ctx)) {
        keys.clear();
        return false;
    }
    const size_t count = keys.size();
    // Whether a key stands in another section too is known once its length
    // is indexed: the words of the others are then read on their lines.
    if (count > 0) base.ini().index_key_length(static_cast<size_t>(length));
    // The words of every key that passes go to results now; once the walk
    // ends, those of the keys whose turn did not come (after a stop), or
    // came after the base was read again (the keys are gone), are dropped.
    WalkHelper::CallerKeys room;
    FoundKeys& found = room.keys();
    const size_t mark = results.size();
    find_passed_keys_on_two_threads<KeyFirst>(base, keys, length, backwards, need, wanted, found,
                                              results);
    const std::vector<FoundKeys::Key>& passed = found.keys;
    size_t all = 0;
    if (words_kept_at_once(ctx, keys, passed, mark, all)) {
        results.resize(all);
        keys.clear();
        return true;
    }
    auto place = [&](size_t i) { return backwards ? count - 1 - i : i; };
    size_t kept = mark;  // the words of the keys whose turn came
    bool gone = false;
    size_t n = 0;     // the keys before the n-th in walking order are done
    size_t next = 0;  // the next of passed
    while (n < count && ctx.running()) {
        // The next key that gives words. Once the base was read again the
        // keys are gone: each is taken in turn and gives nothing.
        gone = gone || !keys.current();
        const size_t m = gone ? n : next < passed.size() ? place(passed[next].index) : count;
        const size_t pumps = m - n + (m < count ? 1 : 0);
        if (ctx.pump_many(pumps) < pumps || !ctx.running()) break;
        if (m == count) break;
        n = m + 1;
        if (gone) continue;
        if (keys.current())
            kept = passed[next++].end;
        else
            gone = true;
    }
    results.resize(kept);
    keys.clear();
    return ctx.running();
}

// As above with no bits asked of a key: every key is given to wanted.
template <class Wanted>
bool scan_keys_of_length(WordBase& base, int length, bool backwards, RunContext& ctx,
                         Wanted&& wanted, WordList& results) {
    return scan_keys_of_length(base, length, backwards, ctx, 0, std::forward<Wanted>(wanted),
                               results);
}

}  // namespace litomer
