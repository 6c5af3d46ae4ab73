/*
 * Reads a binary grammar file in place, without unpacking it. open() maps a file and over() takes
 * bytes already in memory; both go through check(), which tests the header, loads the section
 * counts and offsets into the fields, and then tests the sections and the tables inside them. The
 * accessors afterwards index straight from base_ and check only the number they are given, so they
 * depend on check() having passed. Links inside the DAWG are not followed here; Dawg tests those
 * at each step.
 */
#include "grammar/GrammarFile.h"

#include <bit>

#include "base/Check.h"
#include "grammar/GameWords.h"
#include "grammar/GrammarError.h"
#include "grammar/MappedFile.h"

namespace litomer::grammar {

static_assert(std::endian::native == std::endian::little, "the grammar file is little-endian");

namespace {

constexpr char kMagic[8] = {'L', 'T', 'M', 'G', 'R', 'M', '\x02', '\x00'};
// 16 bytes of magic, length and checksum, then 22 fields of 4 bytes: 16 + 88 = 104.
constexpr size_t kHeaderSize = 104;
// A tag stores its grammemes as two 64-bit words, one bit for each.
constexpr uint32_t kMaxGrammemes = 128;

[[noreturn]] void damaged(const std::string& what) {
    throw GrammarError("damaged grammar file: " + what);
}

}  // namespace

// Folds the 64-bit state to 32 bits at the end so that the high half counts too. check() tests the
// file length for a multiple of 8 first, and dropping 16 bytes keeps it one.
uint32_t grammar_checksum(std::string_view bytes) {
    LITOMER_CHECK(bytes.size() % 8 == 0, "grammar_checksum: the length is no multiple of 8");
    uint64_t h = 0xCBF29CE484222325ull;
    for (size_t i = 0; i < bytes.size(); i += 8) {
        uint64_t w;
        std::memcpy(&w, bytes.data() + i, 8);
        h = (h ^ w) * 0x100000001B3ull;
    }
    return static_cast<uint32_t>(h ^ (h >> 32));
}

GrammarFile GrammarFile::open(const std::string& path) {
    MappedFile mapped = map_file(path);
    try {
        GrammarFile file = over(mapped.bytes, Check::whole);
        // base_ points into the mapping, so the file must own it from here on.
        file.keep_ = std::move(mapped.owner);
        return file;
    } catch (const GrammarError& e) {
        // over() knows no path, so it is added here; errors of map_file() arise outside the try
        // and pass unchanged.
        throw GrammarError(path + ": " + e.what());
    }
}

GrammarFile GrammarFile::over(std::string_view bytes, Check check) {
    GrammarFile file;
    file.base_ = bytes.data();
    file.size_ = bytes.size();
    file.check(check);
    return file;
}

void GrammarFile::check(Check check) {
    // This comes first because the tests below read the header.
    if (size_ < kHeaderSize) damaged("shorter than its header");
    if (std::memcmp(base_, kMagic, 8) != 0) damaged("not a grammar file of this version");
    // The stored length has 32 bits, so in a file that passes, 32-bit offsets reach every byte.
    if (u32(8) != size_) damaged("wrong length (truncated or extended)");
    if (size_ % 8 != 0) damaged("wrong length");
    // The sum starts at byte 16, past the magic, the length and the stored checksum itself.
    if (check == Check::whole && grammar_checksum({base_ + 16, size_ - 16}) != u32(12))
        damaged("checksum mismatch");

    uint32_t* fields[] = {
        &grammemes_,   &names_off_,  &tags_,           &tags_off_,     &suffixes_,    &suffix_off_,
        &prefixes_,    &prefix_off_, &paradigms_,      &index_off_,    &data_count_,  &data_off_,
        &pool_size_,   &pool_off_,   &units_,          &units_off_,    &guide_units_, &guide_off_,
        &game_blocks_, &game_off_,   &game_tag_bytes_, &game_tags_off_};
    // The order of the list is the layout of the file: entry 0 is read at byte 16, entry 21 at
    // byte 100.
    for (size_t i = 0; i < std::size(fields); ++i) *fields[i] = u32(16 + 4 * i);

    // Each section lies after the header and inside the file.
    auto section = [this](uint32_t offset, uint64_t count, uint64_t item, const char* name) {
        // Testing offset > size_ first keeps the subtraction from wrapping, and dividing avoids a
        // product that could overflow. In a file of 1000 bytes, 24-byte items at offset 904 have
        // 96 bytes left, so at most 4 fit.
        if (offset < kHeaderSize || offset % 8 != 0 || offset > size_ ||
            count > (size_ - offset) / item)
            damaged(std::string(name) + " outside the file");
    };
    section(names_off_, grammemes_, 8, "grammeme names");
    section(tags_off_, tags_, 24, "tags");
    // These tables have one entry more than their count, closing the last item. Widening before
    // the + 1 keeps a count of UINT32_MAX from wrapping to 0.
    section(suffix_off_, uint64_t{suffixes_} + 1, 4, "suffixes");
    section(prefix_off_, uint64_t{prefixes_} + 1, 4, "prefixes");
    section(index_off_, uint64_t{paradigms_} + 1, 4, "paradigm index");
    section(data_off_, data_count_, 2, "paradigm data");
    section(pool_off_, pool_size_, 1, "text pool");
    section(units_off_, units_, 4, "DAWG units");
    section(guide_off_, guide_units_, 2, "DAWG guide");
    section(game_off_, game_blocks_, GameWords::kBlockBytes, "game words");
    section(game_tags_off_, game_tag_bytes_, 1, "game tags");

    if (grammemes_ == 0 || grammemes_ > kMaxGrammemes) damaged("grammeme count");
    if (units_ == 0) damaged("empty DAWG");
    if (game_blocks_ == 0) damaged("empty game words");
    // One bit for each tag, rounded up to whole bytes: 9 tags need 2.
    if (game_tag_bytes_ != (uint64_t{tags_} + 7) / 8) damaged("game tags of another tag count");
    for (uint32_t g = 0; g < grammemes_; ++g)
        if (grammeme_name(g).empty()) damaged("an empty grammeme name");

    GrammemeSet known;
    for (uint32_t g = 0; g < grammemes_; ++g) known.add(g);
    for (uint32_t t = 0; t < tags_; ++t) {
        // A tag takes 24 bytes: 16 of grammeme set, then the offset and the length of its text in
        // the pool.
        const size_t at = tags_off_ + 24 * size_t{t};
        if (!known.contains(tag_grammemes(t))) damaged("a tag names an unknown grammeme");
        // Held in 64 bits so that the sum below cannot wrap.
        const uint64_t from = u32(at + 16), length = u32(at + 20);
        if (from + length > pool_size_) damaged("a tag's text outside the pool");
    }

    auto text_table = [this](uint32_t table, uint32_t count, const char* name) {
        uint32_t last = 0;
        for (uint32_t i = 0; i <= count; ++i) {
            const uint32_t at = u32(table + 4 * i);
            // Offsets may repeat, which makes an empty text, but never fall, so no length comes
            // out negative.
            if (at < last || at > pool_size_) damaged(std::string(name) + " outside the pool");
            last = at;
        }
    };
    text_table(suffix_off_, suffixes_, "suffixes");
    text_table(prefix_off_, prefixes_, "prefixes");

    if (start(0) != 0) damaged("paradigm index");
    for (uint32_t p = 0; p < paradigms_; ++p) {
        const uint32_t from = start(p), to = start(p + 1);
        // An empty paradigm is refused as well: Dictionary::parses() builds the lemma from form 0,
        // which must exist.
        if (to < from || to > data_count_ || (to - from) % 3 != 0 || to == from)
            damaged("paradigm index");
        // The suffix numbers, then the tag numbers, then the prefix numbers.
        const uint32_t forms = (to - from) / 3;
        const uint32_t limits[3] = {suffixes_, tags_, prefixes_};
        // With 4 forms there are 12 numbers: i / forms is 0 for 0 to 3, 1 for 4 to 7 and 2 for 8
        // to 11, choosing the matching limit.
        for (uint32_t i = 0; i < to - from; ++i)
            if (u16(data_off_ + 2 * size_t{from + i}) >= limits[i / forms])
                damaged("a paradigm number out of range");
    }
}

std::string_view GrammarFile::grammeme_name(uint32_t g) const {
    LITOMER_CHECK(g < grammemes_, "grammeme_name: no such grammeme");
    const char* name = base_ + names_off_ + 8 * size_t{g};
    // A name of the full 8 bytes has no terminating zero, hence the bounded length.
    return {name, strnlen(name, 8)};
}

GrammemeSet GrammarFile::tag_grammemes(uint32_t tag) const {
    LITOMER_CHECK(tag < tags_, "tag_grammemes: no such tag");
    const size_t at = tags_off_ + 24 * size_t{tag};
    GrammemeSet set;
    std::memcpy(&set.lo, base_ + at, 8);
    std::memcpy(&set.hi, base_ + at + 8, 8);
    return set;
}

bool GrammarFile::game_filter_holds_tag(uint32_t tag) const {
    LITOMER_CHECK(tag < tags_, "game_filter_holds_tag: no such tag");
    // Tag 10 is bit 2 of byte 1.
    return (static_cast<unsigned char>(base_[game_tags_off_ + tag / 8]) >> (tag % 8)) & 1;
}

std::string_view GrammarFile::tag_text(uint32_t tag) const {
    LITOMER_CHECK(tag < tags_, "tag_text: no such tag");
    const size_t at = tags_off_ + 24 * size_t{tag};
    return {base_ + pool_off_ + u32(at + 16), u32(at + 20)};
}

}  // namespace litomer::grammar
