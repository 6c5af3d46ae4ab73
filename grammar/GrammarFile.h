// The grammar file: OpenCorpora's morphological dictionary in the flat layout
// Litomer maps at run time (made at build time by make_grammar_file.py).
//
// Layout, little-endian, every section starting at a multiple of 8:
//   0  "LTMGRM\2\0"             the format and its version
//   8  u32 file size             12 u32 checksum of the bytes from 16 to the end
//   16 eleven (count u32, offset u32) pairs:
//      grammeme names   count x char[8] (NUL padded)
//      tags             count x {u64 bits lo, u64 bits hi, u32 text offset, u32 text length}
//      suffixes         (count + 1) x u32 offsets into the text pool
//      prefixes         (count + 1) x u32 offsets into the text pool
//      paradigm index   (count + 1) x u32 offsets into the paradigm data
//      paradigm data    count x u16: per paradigm its suffix, tag and prefix numbers
//      text pool        count bytes of Windows-1251 text
//      DAWG units       count x u32 (the words with their paradigm and form numbers)
//      DAWG guide       count x 2 bytes (first child and next sibling labels)
//      game words       count x 32-byte blocks: the filter of grammar/GameWords.h
//      game tags        count bytes, one bit a tag (lowest bit first): the tags
//                       whose words the game-word filter holds
//
// Opening checks everything that the lookups do not check as they go: the
// sizes, that every section lies in the file, that every text and paradigm
// number is in range, and (unless asked not to) the checksum, so that a
// flipped byte anywhere is found at once.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "grammar/GrammemeSet.h"

namespace litomer::grammar {

class GrammarFile {
  public:
    enum class Check { whole, structure_only };

    // Maps the file at path and checks it (Check::whole). Raises GrammarError
    // naming the file when it is missing, unreadable or damaged.
    static GrammarFile open(const std::string& path);
    // Reads bytes the caller keeps alive as long as this object and its copies.
    // Raises GrammarError when they are no sound grammar file; structure_only
    // leaves the checksum out (the fuzz target tries the structural checks).
    static GrammarFile over(std::string_view bytes, Check check);

    uint32_t grammeme_count() const { return grammemes_; }
    std::string_view grammeme_name(uint32_t g) const;
    uint32_t tag_count() const { return tags_; }
    GrammemeSet tag_grammemes(uint32_t tag) const;
    // The tag's grammemes in OpenCorpora's names and order, comma-separated.
    std::string_view tag_text(uint32_t tag) const;
    uint32_t suffix_count() const { return suffixes_; }
    std::string_view suffix(uint32_t i) const { return text(suffix_off_, i); }
    uint32_t prefix_count() const { return prefixes_; }
    std::string_view prefix(uint32_t i) const { return text(prefix_off_, i); }
    uint32_t paradigm_count() const { return paradigms_; }
    // The number of forms of paradigm p (< paradigm_count()).
    uint32_t form_count(uint32_t p) const { return (u32(index_off_ + 4 * (p + 1)) - start(p)) / 3; }
    // Of form f (< form_count(p)) of paradigm p: its suffix, tag and prefix numbers.
    uint32_t form_suffix(uint32_t p, uint32_t f) const { return u16(data_at(p, f)); }
    uint32_t form_tag(uint32_t p, uint32_t f) const { return u16(data_at(p, f + form_count(p))); }
    uint32_t form_prefix(uint32_t p, uint32_t f) const {
        return u16(data_at(p, f + 2 * form_count(p)));
    }
    const char* units() const { return base_ + units_off_; }
    uint32_t unit_count() const { return units_; }
    const unsigned char* guide() const {
        return reinterpret_cast<const unsigned char*>(base_ + guide_off_);
    }
    uint32_t guide_units() const { return guide_units_; }
    // The game-word filter's blocks (GameWords), at least one.
    const unsigned char* game_blocks() const {
        return reinterpret_cast<const unsigned char*>(base_ + game_off_);
    }
    uint32_t game_block_count() const { return game_blocks_; }
    // Whether the game-word filter holds every word with a parse of tag (< tag_count()).
    bool game_filter_holds_tag(uint32_t tag) const;

    size_t size() const { return size_; }

  private:
    GrammarFile() = default;
    void check(Check check);
    uint32_t u32(size_t at) const {
        uint32_t v;
        std::memcpy(&v, base_ + at, 4);
        return v;
    }
    uint32_t u16(size_t at) const {
        uint16_t v;
        std::memcpy(&v, base_ + at, 2);
        return v;
    }
    uint32_t start(uint32_t p) const { return u32(index_off_ + 4 * p); }
    size_t data_at(uint32_t p, uint32_t i) const { return data_off_ + 2 * size_t(start(p) + i); }
    std::string_view text(uint32_t table, uint32_t i) const {
        const uint32_t from = u32(table + 4 * i), to = u32(table + 4 * (i + 1));
        return {base_ + pool_off_ + from, to - from};
    }

    std::shared_ptr<const void> keep_;  // the mapping, when this object made it
    const char* base_ = nullptr;
    size_t size_ = 0;
    uint32_t grammemes_ = 0, names_off_ = 0;
    uint32_t tags_ = 0, tags_off_ = 0;
    uint32_t suffixes_ = 0, suffix_off_ = 0;
    uint32_t prefixes_ = 0, prefix_off_ = 0;
    uint32_t paradigms_ = 0, index_off_ = 0;
    uint32_t data_count_ = 0, data_off_ = 0;
    uint32_t pool_size_ = 0, pool_off_ = 0;
    uint32_t units_ = 0, units_off_ = 0;
    uint32_t guide_units_ = 0, guide_off_ = 0;
    uint32_t game_blocks_ = 0, game_off_ = 0;
    uint32_t game_tag_bytes_ = 0, game_tags_off_ = 0;
};

// The checksum the file's header holds, over bytes (a multiple of 8 long).
uint32_t grammar_checksum(std::string_view bytes);

}  // namespace litomer::grammar
