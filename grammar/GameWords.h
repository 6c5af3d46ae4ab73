// The set of the game words, made when the grammar file is built: every word
// form of the dictionary with a parse that passes the game rule, held as a
// filter that answers "surely not" for nearly every other word. A lookup asks
// it before walking the DAWG: the walk costs a dozen scattered memory reads,
// the filter one, and most words a search finds are no game words.
//
// The filter holds each word in lower case with ё read as е, so that a word
// in any case, with е or ё, asks under the same key as the forms the DAWG
// lookup would reach from it. Its answer "maybe" is no "yes": a word it lets
// through is decided by the lookup.
//
// Layout (made by make_grammar_file.py, which computes the same hash): blocks
// of eight little-endian 32-bit words; a key's 64-bit hash picks one block
// by its high half and, by its low half times eight salts, one bit in each
// of the block's words. A key is held when all eight bits are set.
#pragma once

#include <cstdint>
#include <string_view>

namespace litomer::grammar {

// The filter's hash of word (Windows-1251, any case, ё or е).
uint64_t game_word_hash(std::string_view word);

class GameWords {
  public:
    static constexpr uint32_t kBlockBytes = 32;

    // Over block_count blocks (at least one) at blocks, which the caller keeps alive.
    GameWords(const unsigned char* blocks, uint32_t block_count);

    // False when word is surely none of the game words the filter was made
    // from; true when it may be one.
    bool may_hold(std::string_view word) const;

  private:
    const unsigned char* blocks_;
    uint32_t block_count_;
};

}  // namespace litomer::grammar
