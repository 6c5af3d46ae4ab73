// A word list that keeps each word once, in the order words first came: the
// words are one text, each ended by a line feed, ready to be imported.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "lexicon/PageText.h"

namespace litomer::lexicon {

class WordSet {
  public:
    WordSet() = default;
    ~WordSet();
    WordSet(const WordSet&) = delete;
    WordSet& operator=(const WordSet&) = delete;

    // Room for about words words without growing.
    void reserve(size_t words);
    // Appends word and a line feed unless the list holds it already; true
    // when it was new. word must hold no line feed and be shorter than 4 GiB,
    // the whole text too.
    bool insert(std::string_view word) { return insert(word, hash(word)); }
    // The same with the word's hash(); after prefetch(h) of many words the
    // table's memory for all of them is on its way at once.
    bool insert(std::string_view word, uint64_t h);
    static uint64_t hash(std::string_view word);
    void prefetch(uint64_t h) const;
    size_t size() const { return count_; }
    std::string_view text() const { return {text_.data(), used_}; }
    // The text, leaving the set empty; the table's memory goes back to the
    // system at once.
    PageText take_text();

  private:
    // The table: a byte a slot, 0 for a free one, else 0x80 and seven bits
    // of the word's hash; beside them, in the same mapping, where each
    // slot's word starts in text_. A word is looked for eight slots (a
    // group) at a time, its control bytes compared at once: a new word costs
    // a read of the control bytes alone (an eighth of the table, mostly in
    // the cache), and only a control byte that matches costs a read of text.
    static constexpr size_t kGroup = 8;
    static uint8_t tag_of(uint64_t h) { return static_cast<uint8_t>(0x80 | (h >> 57)); }
    size_t group_of(uint64_t h) const {
        return static_cast<size_t>(h) & (slot_count_ / kGroup - 1);
    }
    uint32_t* offsets() const { return reinterpret_cast<uint32_t*>(control_ + slot_count_); }
    // Makes the table at least slots large (a power of two).
    void rehash(size_t slots);
    // Puts the word at offset in text_ into the first free slot of its
    // probe, which must hold no equal word.
    void place(uint32_t offset, uint64_t h);

    // Zeroed memory of its own, on large pages where the system offers them:
    // a table of millions of words is probed at random, and small pages
    // would make most probes miss the address cache.
    static uint8_t* allocate(size_t slots);
    static void release(uint8_t* control, size_t slots);

    // Appends word and a line feed to text_.
    void append(std::string_view word);

    Block text_;
    size_t used_ = 0;  // the bytes of text_ in use
    uint8_t* control_ = nullptr;
    size_t slot_count_ = 0;
    size_t count_ = 0;
};

}  // namespace litomer::lexicon
