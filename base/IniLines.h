// The word base file as lines in memory: section headers, entries and every
// other line, their texts in the bytes of the file as read or in an arena of
// text written since, with an index of sections by name and of entries by key.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "base/Block.h"
#include "base/Check.h"
#include "base/DeltaList.h"
#include "base/IniLine.h"
#include "base/KeyHit.h"
#include "base/KeyIndex.h"
#include "base/LetterKey.h"
#include "base/LinesDropWatch.h"

namespace litomer {

constexpr uint32_t kNoSection = UINT32_MAX;

// Lines and their texts are addressed by 32-bit offsets and a line's length
// takes 30 bits: a base larger than this is refused, not wrapped.
constexpr size_t kMaxOffset = UINT32_MAX - (size_t{64} << 20);
constexpr size_t kMaxLine = (size_t{1} << 30) - 1;

struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return hash_upper(s); }
};
struct NameEq {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return equal_upper(a, b); }
};

// One line of the file. Its text lives in the loaded file buffer or in the
// arena, addressed by an offset (see IniLines::text). In the buffer the
// file's own line break follows it (sections as read are written back with
// one copy); in the arena a CR does, which ends the rest of a line read from
// a place in it (see IniFile::peek_rest_of_line).
// An entry's key ends at the first '=' of its text (see IniLines::eq).
// Its section is not kept here (see IniLines::section_of).
struct Line {
    static constexpr uint32_t kEntry = 0x80000000u;
    // Its key stands in another section too: marked when the index of its
    // key length is built (see IniLines::build_key_part).
    static constexpr uint32_t kShared = 0x40000000u;
    uint32_t off;
    uint32_t size_and_kind;  // length, kEntry for a key=value line, kShared

    uint32_t len() const { return size_and_kind & ~(kEntry | kShared); }
    bool is_entry() const { return (size_and_kind & kEntry) != 0; }
    // Makes it an entry line of that length, keeping its kShared mark.
    void set_entry(size_t length) {
        size_and_kind = static_cast<uint32_t>(length) | kEntry | (size_and_kind & kShared);
    }
};
static_assert(sizeof(Line) == 8, "a line record takes 8 bytes: a million lines are common");

// The bytes of the file as last read.
struct Buffer {
    Block bytes;
    size_t length = 0;
    const char* data() const { return bytes.data(); }
    char* data() { return bytes.data(); }
    size_t size() const { return length; }
    void clear() {
        bytes = Block();
        length = 0;
    }
};

// The table of lines.
class LineTable {
  public:
    using value_type = Line;
    size_t size() const { return lines_.size(); }
    size_t capacity() const { return lines_.capacity(); }
    bool empty() const { return lines_.empty(); }
    const Line* data() const { return lines_.data(); }
    Line* data() { return lines_.data(); }
    Line& operator[](size_t i) { return lines_[i]; }
    const Line& operator[](size_t i) const { return lines_[i]; }
    Line& back() { return lines_.back(); }
    void push_back(const Line& l) { lines_.push_back(l); }
    void reserve(size_t n) { lines_.reserve(n); }
    void clear() { lines_.clear(); }

  private:
    std::vector<Line> lines_;
};

// The entries of one key length (see IniLines::key_class): how many there
// are, the first and last line among them, and their index once built.
struct KeyPart {
    uint32_t count = 0;
    uint32_t first = UINT32_MAX;
    uint32_t last = 0;
    bool built = false;
    // A build in steps under way (see IniLines::build_key_part_some): the
    // lines before `next` are indexed.
    bool started = false;
    uint32_t next = 0;
    // Lookups answered by reading the lines (see IniLines::scan_key_everywhere).
    uint8_t scans = 0;
    KeyIndex index;
};

// The ids of a section's lines after its header, in file order. While they
// are the ids right after the header's, in order (every section of a file as
// read), only their number is kept, and its keys are listed without reading
// a list; a list is made the first time an id comes out of that order. The
// list keeps the differences between neighbours (see DeltaList): the lines
// an import adds to a bucket take about a byte each.
class SectionLines {
  public:
    explicit SectionLines(uint32_t first = 0) : first_(first) {}

    size_t size() const { return listed_ ? ids_.size() : span_; }
    bool empty() const { return size() == 0; }
    uint32_t back() const {
        LITOMER_CHECK(!empty(), "the last line of a section without lines");
        return listed_ ? ids_.back() : first_ + span_ - 1;
    }
    // True while the ids are those right after the header's, in order.
    bool in_order() const { return !listed_; }

    void push_back(uint32_t id) {
        if (!listed_ && id == first_ + span_) {
            ++span_;
            return;
        }
        list();
        ids_.push_back(id);
    }
    // Puts id at place at (0 .. size()). Anywhere but at the end, the list is
    // made again: that is rare (a line put before blank lines at a
    // section's end).
    void insert(size_t at, uint32_t id) {
        LITOMER_CHECK(at <= size(), "a line put past the end of its section");
        if (at == size()) return push_back(id);
        std::vector<uint32_t> all(begin(), end());
        all.insert(all.begin() + static_cast<std::ptrdiff_t>(at), id);
        ids_.clear();
        ids_.reserve(all.size() + 8);
        for (uint32_t v : all) ids_.push_back(v);
        listed_ = true;
    }

    // The ids in order: those of the list, or the run after the header.
    using Iterator = SmallDeltaList::Iterator;
    Iterator begin() const { return listed_ ? ids_.begin() : Iterator::counting(first_, 0); }
    Iterator end() const { return listed_ ? ids_.end() : Iterator::counting(first_, span_); }

  private:
    void list() {
        if (listed_) return;
        ids_.reserve(span_ + 8);
        for (uint32_t k = 0; k < span_; ++k) ids_.push_back(first_ + k);
        listed_ = true;
    }
    uint32_t first_;
    uint32_t span_ = 0;
    bool listed_ = false;
    SmallDeltaList ids_;  // once listed
};

struct Section {
    std::string name;
    uint32_t header;     // line id of the "[name]" line
    SectionLines lines;  // line ids after the header, in file order
    uint32_t entry_count = 0;
    // Lookups by name reach this section (the first of its name).
    bool first_of_name = true;
    // Still as read: its lines follow each other in the file buffer, each
    // ended by CR LF, so it is written back with one copy.
    bool pristine = false;
};

// The lines of the file and their indexes. Its tables are its own: callers
// read them through the calls below, and change them only by adding lines,
// entries and sections, or by giving an entry a new text.
class IniLines {
  public:
    static constexpr uint32_t kSlotShift = 20;  // arena slots of 1 MiB
    static constexpr uint32_t kSlotSize = 1u << kSlotShift;

    IniLines() { key_parts.resize(kKeyClasses); }

    // The lines, by id, in the order they were made.
    size_t line_count() const { return lines.size(); }
    const Line& line(uint32_t id) const { return lines[id]; }
    // letter_mask of each entry line's key (0 for other lines), one per line
    // up to masked_lines(): bulk work leaves the masks of the lines it adds
    // to be made when a search next gathers keys (see complete_letter_masks).
    const uint32_t* letter_masks() const { return letters.data(); }
    size_t masked_lines() const { return letters.size(); }
    // Makes the masks that bulk work left out, so that every line has one.
    void complete_letter_masks() {
        if (letters.size() == lines.size()) return;
        letters.reserve(lines.capacity());
        for (size_t id = letters.size(); id < lines.size(); ++id)
            letters.push_back(key_classes[id] == 0 ? 0 : letter_mask(key(lines[id])));
        masks_later = false;
    }
    // The key part of a line (0 for a line that is no entry of a section).
    uint8_t key_class_of(uint32_t id) const { return key_classes[id]; }
    // The lines before the first section.
    const std::vector<uint32_t>& preamble() const { return preamble_; }
    size_t section_count() const { return sections.size(); }
    const Section& section(uint32_t i) const { return sections[i]; }
    // The section a line belongs to: a header's own, kNoSection for a line
    // before the first header. A line of the run in file order (every line
    // of a reading) is found by its place among the headers; a line added
    // out of that order has its section kept beside it.
    uint32_t section_of(uint32_t id) const {
        LITOMER_CHECK(id < lines.size(), "section_of: no such line");
        if (id >= ordered_end_) return late_sections_[id - ordered_end_];
        const auto after = std::upper_bound(ordered_headers_.begin(), ordered_headers_.end(), id);
        if (after == ordered_headers_.begin()) return kNoSection;
        return static_cast<uint32_t>(after - ordered_headers_.begin() - 1);
    }
    // Whether some section is not the first of its name (so that lookups by
    // name miss it): only then need a line's section be found to tell.
    bool has_hidden_sections() const { return hidden_sections_; }
    // The first section of that name (case-blind), or kNoSection.
    uint32_t find_section(std::string_view name) const {
        auto it = section_index.find(name);
        return it == section_index.end() ? kNoSection : it->second;
    }
    // The bytes of the file as last read (lines' offsets below buffer_span).
    const char* buffer_data() const { return buffer.data(); }
    // The room taken for text written since the last reading, in whole
    // slots of the arena.
    size_t arena_bytes() const { return slots.size() * size_t{kSlotSize}; }

    // For a reading of the file (see IniLoader): room for size bytes, which
    // the reader fills and whose length it sets; then, once the bytes are
    // all there, room for about line_estimate lines.
    char* begin_buffer(size_t size) {
        buffer.bytes = Block(size + 1);
        buffer.length = 0;
        return buffer.data();
    }
    // Where the reader writes the bytes (begin_buffer's room).
    char* begin_buffer_fill() { return buffer.data(); }
    size_t buffer_length() const { return buffer.length; }
    void set_buffer_length(size_t length) { buffer.length = length; }
    // The same for about section_estimate sections. Of the lines' room, the
    // part for the first sure_lines is asked for on large pages: a large
    // page is taken whole once touched, so room that may stay unused is not.
    void end_buffer(size_t line_estimate, size_t section_estimate, size_t sure_lines) {
        buffer_span = static_cast<uint32_t>(buffer.size() + 1);
        sure_lines = std::min(sure_lines, line_estimate);
        lines.reserve(line_estimate + 16);
        prefer_huge_pages(lines.data(), sure_lines * sizeof(Line));
        letters.reserve(line_estimate + 16);
        prefer_huge_pages(letters.data(), sure_lines * sizeof(uint32_t));
        key_classes.reserve(line_estimate + 16);
        prefer_huge_pages(key_classes.data(), sure_lines);
        sections.reserve(section_estimate + 1);
        section_index.reserve(section_estimate + 1);
        ordered_headers_.reserve(section_estimate + 1);
    }
    // Gives the system back the pages of the tables' room past the lines
    // made (a large page of which only a part was used among them): they
    // read as zero if lines come to use them later.
    void give_back_unused_room() {
        const auto give_back = [](auto& v) {
            using T = typename std::remove_reference_t<decltype(v)>::value_type;
            release_pages(v.data() + v.size(), (v.capacity() - v.size()) * sizeof(T));
        };
        give_back(lines);
        give_back(letters);
        give_back(key_classes);
    }
    // A line of the buffer as read: a header begins a section; any other
    // line goes to the current section (kNoSection: before the first).
    // crlf: the line ended with CR LF in the file. The section the next
    // lines go to.
    uint32_t add_read_line(uint32_t off, uint32_t len, uint32_t current, bool crlf) {
        std::string_view name;
        if (ini_line::header(std::string_view(at(off), len), name)) {
            const uint32_t sec = add_section(std::string(name), off, len);
            sections[sec].pristine = crlf;
            return sec;
        }
        const uint32_t id = add_line(off, len, current);
        if (current == kNoSection) {
            preamble_.push_back(id);
        } else {
            Section& sec = sections[current];
            if (!crlf) sec.pristine = false;
            sec.lines.push_back(id);
            if (lines[id].is_entry()) ++sec.entry_count;
        }
        return current;
    }

    // Appends the line text (an entry "key=value" whose key section sec
    // does not hold yet, or any other line) to section sec, behind its last
    // non-blank line, so that blank lines a person left stay between
    // sections; its id.
    uint32_t append_line(uint32_t sec, std::string_view text) {
        const uint32_t off = store(text);
        const uint32_t id = add_line(off, static_cast<uint32_t>(text.size()), sec);
        SectionLines& ids = sections[sec].lines;
        const auto blank = [&](uint32_t line) {
            return ini_line::trim_blanks(this->text(lines[line])).empty();
        };
        size_t at = ids.size();
        if (at > 0 && blank(ids.back())) {
            const std::vector<uint32_t> all(ids.begin(), ids.end());
            while (at > 0 && blank(all[at - 1])) --at;
        }
        ids.insert(at, id);
        if (lines[id].is_entry()) {
            ++sections[sec].entry_count;
            index_key(id);
        }
        sections[sec].pristine = false;
        return id;
    }
    // Gives the entry line id the new text ("key=value", its key unchanged).
    void set_entry_text(uint32_t id, std::string_view text) {
        LITOMER_CHECK(lines[id].is_entry(), "set_entry_text: no entry line");
        const uint32_t off = store(text);
        Line& l = lines[id];
        l.off = off;
        l.set_entry(text.size());
        sections[section_of(id)].pristine = false;
    }
    // Fetches the place of key in the index into the cache, where the keys
    // of its length are indexed already (a prefetch builds nothing).
    void prefetch_key(std::string_view key) {
        key = ini_line::trim_blanks(key);
        const uint8_t c = key_class(key.size());
        if (indexed(c)) table_of(c).prefetch(KeyIndex::hash(key));
    }

    static constexpr size_t kKeyClasses = 256;
    // The most lines of a section that find_key reads one by one.
    static constexpr size_t kReadSectionLimit = 256;
    // The part of a key of that length (without its blanks at its ends);
    // keys of 254 characters or more share the last.
    static uint8_t key_class(size_t length) {
        return static_cast<uint8_t>(1 + std::min<size_t>(length, kKeyClasses - 2));
    }

    // Watches told before the lines are forgotten (see clear_lines); a
    // watch is removed before it dies.
    void add_drop_watch(LinesDropWatch& watch) { drop_watches_.push_back(&watch); }
    void remove_drop_watch(LinesDropWatch& watch) {
        const auto it = std::find(drop_watches_.begin(), drop_watches_.end(), &watch);
        LITOMER_CHECK(it != drop_watches_.end(), "remove_drop_watch: no such watch");
        drop_watches_.erase(it);
    }

    // Forgets every line, once the watches have been told.
    void clear_lines() {
        if (!lines.empty()) {
            for (LinesDropWatch* watch : drop_watches_) watch->before_drop();
        }
        buffer.clear();
        buffer_span = 0;
        arena.clear();
        slots.clear();
        arena_used = arena_size = 0;
        arena_base = 0;
        lines.clear();
        letters.clear();
        masks_later = false;
        preamble_.clear();
        sections.clear();
        section_index.clear();
        ordered_end_ = 0;
        ordered_headers_.clear();
        late_sections_.clear();
        hidden_sections_ = false;
        key_classes.clear();
        key_parts.clear();
        key_parts.resize(kKeyClasses);
        one_table = false;
    }

    // Whether n more bytes of text still have offsets.
    bool room_for(size_t n) const {
        size_t end = arena_base + arena_used + n + 1;
        if (arena_used + n + 1 > arena_size) end = buffer_span + slots.size() * kSlotSize + n + 1;
        return end <= kMaxOffset && n <= kMaxLine && lines.size() + 2 <= KeyIndex::kMaxId;
    }

    const char* at(uint32_t off) const {
        if (off < buffer_span) return buffer.data() + off;
        uint32_t rel = off - buffer_span;
        return slots[rel >> kSlotShift] + (rel & (kSlotSize - 1));
    }
    std::string_view text(const Line& l) const { return {at(l.off), l.len()}; }
    // The place of the first '=' of an entry line. Keys are short: looking
    // for it costs less than keeping it, a million lines over.
    static size_t eq(std::string_view text) {
        const char* p = text.data();
        const char* e = p + text.size();
        const char* q = p;
        while (q < e && *q != '=') ++q;
        return static_cast<size_t>(q - p);
    }
    // An entry's key ends at the first '=' of its line.
    std::string_view key(const Line& l) const {
        const std::string_view t = text(l);
        return ini_line::trim_blanks(t.substr(0, eq(t)));
    }
    std::string_view value(const Line& l) const {
        const std::string_view t = text(l);
        return ini_line::trim_blanks(t.substr(eq(t) + 1));
    }

    // Copies text plus a CR into the arena and returns its offset.
    uint32_t store(std::string_view text) {
        size_t need = text.size() + 1;
        if (arena_used + need > arena_size) {
            // Chunks of a few slots at least, so bulk work allocates seldom.
            size_t nslots = std::max<size_t>((need + kSlotSize - 1) / kSlotSize, 4);
            arena.emplace_back(nslots * kSlotSize);
            arena_base = buffer_span + static_cast<uint32_t>(slots.size()) * kSlotSize;
            for (size_t i = 0; i < nslots; ++i)
                slots.push_back(arena.back().data() + i * kSlotSize);
            arena_size = nslots * kSlotSize;
            arena_used = 0;
        }
        char* dst = arena.back().data() + arena_used;
        std::memcpy(dst, text.data(), text.size());
        dst[text.size()] = '\r';
        uint32_t off = arena_base + static_cast<uint32_t>(arena_used);
        arena_used += need;
        return off;
    }

    // The key of a line, by its id, for the key index.
    auto key_of() const {
        return [this](uint32_t id) { return key(lines[id]); };
    }
    // Calls visit(id) for each entry line of key, until it returns true.
    template <class Visit>
    void probe(std::string_view key, Visit&& visit) {
        const uint8_t c = key_class(key.size());
        build_key_part(c);
        table_of(c).probe(key, key_of(), visit);
    }

    KeyIndex& table_of(uint8_t c) { return key_parts[one_table ? 0 : c].index; }
    // Whether the keys of that class are in an index.
    bool indexed(uint8_t c) const { return one_table || key_parts[c].built; }

    // Builds the index of the keys of that class unless they are indexed
    // (a build in steps under way starts again, whole).
    void build_key_part(uint8_t c) {
        if (indexed(c)) return;
        key_parts[c].index.reset(key_parts[c].count);
        fill_key_part(c);
    }
    // Indexes the lines of the part of class c, its table emptied and sized
    // for them.
    void fill_key_part(uint8_t c) {
        KeyPart& part = key_parts[c];
        part.built = true;
        part.started = false;
        index_lines(part.first, part.last, c);
    }
    // Goes on building the index of the keys of that class in steps, over
    // at most budget more lines (lines added meanwhile are reached too, as
    // they come after); true once it is built. Lookups see the part only
    // when it is whole: until then they build it themselves.
    bool build_key_part_some(uint8_t c, uint32_t budget) {
        if (indexed(c)) return true;
        KeyPart& part = key_parts[c];
        if (!part.started) {
            part.index.reset(part.count);
            part.started = true;
            part.next = part.first;
        }
        const uint64_t end =
            std::min<uint64_t>(uint64_t{part.next} + budget, uint64_t{part.last} + 1);
        if (part.next < end) index_lines(part.next, static_cast<uint32_t>(end - 1), c);
        part.next = static_cast<uint32_t>(end);
        if (end > part.last) {
            part.built = true;
            part.started = false;
        }
        return part.built;
    }
    // Indexes the entries of class c (0: of every class) among the lines
    // first .. last.
    void index_lines(uint32_t first, uint32_t last, uint8_t c) {
        // The table is far larger than the caches, so the home slots of a
        // group of keys are fetched ahead while their hashes are computed.
        constexpr size_t kGroup = 16;
        uint32_t ids[kGroup];
        std::optional<KeyIndex::Hashed> keys[kGroup];
        size_t n = 0;
        auto flush = [&]() {
            for (size_t k = 0; k < n; ++k) index_in(key_classes[ids[k]], ids[k], *keys[k]);
            n = 0;
        };
        for (uint64_t id = first; id <= last; ++id) {
            if (c != 0) {
                // The lines of one key length lie among all the others: the
                // next one is found by a scan of their bytes of key length.
                const void* next = std::memchr(key_classes.data() + id, c, last - id + 1);
                if (next == nullptr) break;
                id = static_cast<uint64_t>(static_cast<const uint8_t*>(next) - key_classes.data());
            }
            const uint8_t mine = key_classes[id];
            if (mine == 0 || (c != 0 && mine != c)) continue;
            keys[n] = KeyIndex::hashed(key(lines[id]));
            table_of(mine).prefetch(keys[n]->hash());
            ids[n++] = static_cast<uint32_t>(id);
            if (n == kGroup) flush();
        }
        flush();
    }
    // Goes on building the first part not built yet (see
    // build_key_part_some); false when every part is built.
    bool build_next_key_part_some(uint32_t budget) {
        for (size_t c = 1; c < kKeyClasses; ++c) {
            const auto cls = static_cast<uint8_t>(c);
            if (indexed(cls) || key_parts[c].count == 0) continue;
            build_key_part_some(cls, budget);
            return true;
        }
        return false;
    }
    // Builds every part not built yet.
    void build_all_key_parts() {
        for (size_t c = 1; c < kKeyClasses; ++c) build_key_part(static_cast<uint8_t>(c));
    }
    // The same, but for key lengths without keys, on up to `threads`
    // threads when there are many keys (a search over every key length in a
    // program that has not had the time to index them); see
    // build_key_parts_in_parallel.
    void build_all_key_parts_in_parallel(size_t threads) {
        std::vector<uint8_t> every(kKeyClasses - 1);
        for (size_t c = 1; c < kKeyClasses; ++c) every[c - 1] = static_cast<uint8_t>(c);
        build_key_parts_in_parallel(every, threads);
    }
    // Builds the parts of those classes that hold keys and are not built
    // yet, on up to `threads` threads when there are many keys, their tables
    // in one SlotRoom. The parts share nothing: each has its own table, and
    // marks only lines of its own key length as shared, so each thread
    // builds whole parts of its own. Class 0 (no entry) is never a part.
    void build_key_parts_in_parallel(const std::vector<uint8_t>& classes, size_t threads) {
        LITOMER_CHECK(threads >= 1, "build_key_parts_in_parallel: no thread");
        constexpr uint64_t kKeysWorthAThread = 50000;
        std::vector<uint8_t> todo;
        uint64_t total = 0;
        for (const uint8_t cls : classes) {
            LITOMER_CHECK(cls != 0, "build_key_parts_in_parallel: class 0 is no part");
            if (indexed(cls) || key_parts[cls].count == 0 ||
                std::find(todo.begin(), todo.end(), cls) != todo.end())
                continue;
            todo.push_back(cls);
            total += key_parts[cls].count;
        }
        if (todo.empty()) return;  // a later search of the same program
        threads = std::min<uint64_t>(threads, std::max<uint64_t>(1, total / kKeysWorthAThread));
        // The largest parts first, each to the thread with the fewest keys so far.
        std::sort(todo.begin(), todo.end(),
                  [&](uint8_t x, uint8_t y) { return key_parts[x].count > key_parts[y].count; });
        std::vector<std::vector<uint8_t>> shares(threads);
        std::vector<uint64_t> keys(threads, 0);
        for (uint8_t c : todo) {
            const size_t t =
                static_cast<size_t>(std::min_element(keys.begin(), keys.end()) - keys.begin());
            shares[t].push_back(c);
            keys[t] += key_parts[c].count;
        }
        // Their tables in one room, for large pages.
        size_t slots = 0;
        for (uint8_t c : todo) slots += SlotRoom::rounded(KeyIndex::slots_for(key_parts[c].count));
        SlotRoom room(slots);
        for (uint8_t c : todo) key_parts[c].index.reset(key_parts[c].count, room);
        std::vector<std::exception_ptr> failed(threads);
        const auto build_share = [&](size_t t) {
            try {
                for (uint8_t c : shares[t]) fill_key_part(c);
            } catch (...) {
                failed[t] = std::current_exception();
            }
        };
        {
            // Joined as they go, also when a thread cannot be had (that
            // error goes to the caller; the parts not filled stay unbuilt).
            std::vector<std::jthread> others;
            others.reserve(threads - 1);
            for (size_t t = 1; t < threads; ++t) others.emplace_back(build_share, t);
            build_share(0);
        }
        for (const std::exception_ptr& e : failed)
            if (e) std::rethrow_exception(e);
    }
    // The number of keys indexed (the first of each key in each section)
    // in the parts built.
    size_t indexed_keys() const {
        size_t n = 0;
        for (const KeyPart& part : key_parts) n += part.index.size();
        return n;
    }

    // The entry line of key in section (the first one, as a reader of the
    // file finds it), or UINT32_MAX. A small section whose key length is not
    // indexed yet is read line by line instead: the about section and a
    // bucket are, so a few lookups there build no part of the index.
    uint32_t find_key(uint32_t section, std::string_view key) {
        key = ini_line::trim_blanks(key);  // keys in the file are read without their blanks
        const SectionLines& ids = sections[section].lines;
        if (!indexed(key_class(key.size())) && ids.size() <= kReadSectionLimit) {
            for (uint32_t id : ids) {
                const Line& l = lines[id];
                if (l.is_entry() && equal_upper(this->key(l), key)) return id;
            }
            return UINT32_MAX;
        }
        uint32_t found = UINT32_MAX;
        probe(key, [&](uint32_t id) {
            if (section_of(id) != section) return false;
            found = id;
            return true;
        });
        return found;
    }

    // Entries with key in any section reachable by its name.
    size_t find_key_everywhere(std::string_view key, KeyHit* hits, size_t max) {
        key = ini_line::trim_blanks(key);
        const uint8_t c = key_class(key.size());
        if (!indexed(c) && key_parts[c].scans < kScannedLookups) {
            ++key_parts[c].scans;
            return scan_key_everywhere(key, c, hits, max);
        }
        size_t found = 0;
        probe(key, [&](uint32_t id) {
            const Section& sec = sections[section_of(id)];
            if (!sec.first_of_name) return false;
            if (found < max) hits[found] = KeyHit{&sec.name, value(lines[id])};
            ++found;
            return false;
        });
        return found;
    }

    // The few first lookups of a key length not indexed yet read its lines
    // instead (the start-up's of the seed words, a single anagram): reading
    // them costs a fraction of indexing them. The answer is the index's:
    // in each section the first entry of the key alone.
    static constexpr uint8_t kScannedLookups = 4;
    size_t scan_key_everywhere(std::string_view key, uint8_t c, KeyHit* hits, size_t max) const {
        const KeyPart& part = key_parts[c];
        size_t found = 0;
        std::vector<uint32_t> seen;  // sections whose entry of the key came already
        // Where the lines have their masks, a line whose key has other
        // letters is passed over without its text being read: an equal key
        // has the same mask.
        const bool masked = part.count != 0 && letters.size() > part.last;
        const uint32_t want = letter_mask(key);
        const uint64_t end = part.count != 0 ? uint64_t{part.last} + 1 : 0;
        for (uint64_t id = part.first; id < end; ++id) {
            // Blocks of lines none of which has the mask go by at once.
            constexpr size_t kBlock = 16;
            while (masked && id + kBlock <= end) {
                const uint32_t* m = letters.data() + id;
                unsigned any = 0;
                for (size_t k = 0; k < kBlock; ++k) any |= m[k] == want ? 1u : 0u;
                if (any != 0) break;
                id += kBlock;
            }
            if (id >= end) break;
            if (key_classes[id] != c || (masked && letters[id] != want)) continue;
            const Line& l = lines[id];
            if (!equal_upper(this->key(l), key)) continue;
            const uint32_t in = section_of(static_cast<uint32_t>(id));
            if (std::find(seen.begin(), seen.end(), in) != seen.end()) continue;
            seen.push_back(in);
            const Section& sec = sections[in];
            if (!sec.first_of_name) continue;
            if (found < max) hits[found] = KeyHit{&sec.name, value(l)};
            ++found;
        }
        return found;
    }

    // Room for n more lines, n of them entries, without growing step by
    // step. The key index becomes one table of every key, sized for the
    // entries there are and these (the file's next reading splits it again).
    void reserve(size_t n) {
        // Bucket sections take 100 keys each: room for their headers too.
        lines.reserve(lines.size() + n + n / 64 + 16);
        prefer_huge_pages(lines.data(), lines.capacity() * sizeof(Line));
        key_classes.reserve(lines.capacity());
        // Bulk work puts lines all over the sections: out of file order.
        late_sections_.reserve(late_sections_.size() + n + n / 64 + 16);
        // The masks of the lines to come are made when a search needs them:
        // an import or a fill ends before any search, so its peak of memory
        // holds none of them.
        masks_later = true;
        KeyIndex& all = key_parts[0].index;
        if (one_table) {
            all.reserve(all.size() + n, key_of());
            return;
        }
        size_t entries = 0;
        for (KeyPart& part : key_parts) {
            entries += part.count;
            part.index.reset(0);
            part.built = false;
            part.started = false;
        }
        one_table = true;
        all.reset(entries + n);
        if (!lines.empty()) index_lines(0, static_cast<uint32_t>(lines.size() - 1), 0);
    }

    // Indexes an entry line (made by add_line) unless its section already
    // has that key (the first one wins, as a reader of the file would find
    // it). A line whose part is not built yet is indexed when it is.
    void index_key(uint32_t id) {
        const uint8_t c = key_classes[id];
        if (c != 0 && indexed(c)) index_in(c, id, KeyIndex::hashed(key(lines[id])));
    }
    // The same for line id of class c, whose key is k.
    void index_in(uint8_t c, uint32_t id, const KeyIndex::Hashed& k) {
        KeyIndex& index = table_of(c);
        bool present = false;
        uint32_t mine = kNoSection;  // found at the first other line of the key
        index.probe(k, key_of(), [&](uint32_t other) {
            if (mine == kNoSection) mine = section_of(id);
            if (section_of(other) == mine) return present = true;
            lines[other].size_and_kind |= Line::kShared;
            lines[id].size_and_kind |= Line::kShared;
            return false;
        });
        if (present) return;
        index.insert(id, k, key_of());
    }

    // Adds a line of section (kNoSection: before the first header); a
    // header, when it is one, of that section, which is the next one.
    uint32_t add_line(uint32_t off, uint32_t len, uint32_t section, bool header = false) {
        Line l{off, len};
        uint32_t mask = 0;
        uint8_t c = 0;
        const auto id = static_cast<uint32_t>(lines.size());
        LITOMER_CHECK(!header || section == sections.size(), "a header of no new section");
        if (section != kNoSection && !header) {
            std::string_view t(at(off), len);
            size_t eq = ini_line::entry_eq(t);
            if (eq != ini_line::kNoEntry) {
                l.set_entry(len);
                const std::string_view k = ini_line::trim_blanks(t.substr(0, eq));
                if (!masks_later) mask = letter_mask(k);
                c = key_class(k.size());
                KeyPart& part = key_parts[c];
                ++part.count;
                part.first = std::min(part.first, id);
                part.last = id;
            }
        }
        lines.push_back(l);
        if (!masks_later) letters.push_back(mask);
        key_classes.push_back(c);
        place_in_section(id, section, header);
        return id;
    }

    uint32_t add_section(std::string name, uint32_t header_off, uint32_t header_len) {
        uint32_t idx = static_cast<uint32_t>(sections.size());
        uint32_t header = add_line(header_off, header_len, idx, true);
        bool first = section_index.emplace(name, idx).second;
        hidden_sections_ = hidden_sections_ || !first;
        sections.push_back(
            Section{std::move(name), header, SectionLines(header + 1), 0, first, false});
        return idx;
    }

  private:
    // Keeps the section of line id (see section_of): while every line so far
    // came in file order (each in the last section begun, or before the
    // first), so does this one if it does too; else it is kept beside.
    void place_in_section(uint32_t id, uint32_t section, bool header) {
        if (late_sections_.empty()) {
            LITOMER_CHECK(id == ordered_end_, "a line of the ordered run out of its place");
            const size_t last = ordered_headers_.size();  // the sections begun so far
            const bool in_order =
                header ? section == last : section == (last == 0 ? kNoSection : last - 1);
            if (in_order) {
                if (header) ordered_headers_.push_back(id);
                ordered_end_ = id + 1;
                return;
            }
        }
        late_sections_.push_back(section);
    }

    Buffer buffer;                          // the file as last read
    uint32_t buffer_span = 0;               // offsets below it are in the buffer
    std::vector<Block> arena;               // text of lines written since
    std::vector<char*> slots;               // arena address of each 1 MiB of offsets
    size_t arena_used = 0, arena_size = 0;  // in the last arena chunk
    uint32_t arena_base = 0;                // offset of the last chunk's start
    LineTable lines;
    // The lines before ordered_end_ came in file order: ordered_headers_
    // holds the header of each of their sections, by section; every line
    // from ordered_end_ on has its section in late_sections_.
    uint32_t ordered_end_ = 0;
    std::vector<uint32_t> ordered_headers_;
    std::vector<uint32_t> late_sections_;
    bool hidden_sections_ = false;  // some section is not the first of its name
    // letter_mask of each entry line's key (0 for other lines), apart from
    // the lines so that a scan of the masks reads only them; the lines from
    // letters.size() on have none yet (see complete_letter_masks).
    std::vector<uint32_t> letters;
    // Lines added get no mask until complete_letter_masks (bulk work).
    bool masks_later = false;
    std::vector<uint32_t> preamble_;  // line ids before the first section
    std::vector<Section> sections;
    std::unordered_map<std::string, uint32_t, NameHash, NameEq> section_index;
    // The index of entry lines by key, in parts by the length of the key:
    // a part is built the first time a key of its length is looked up, so a
    // reading of the file makes only the lines, and a lookup of one word
    // indexes the keys of that length alone; bulk work keeps every key in
    // part 0's table instead (see reserve). key_classes holds each line's
    // part (0 for a line that is no entry of a section).
    std::vector<uint8_t> key_classes;
    std::vector<KeyPart> key_parts;  // by key class, kKeyClasses of them

    // Bulk work (see reserve) keeps every key in one table, key_parts[0]'s,
    // sized once, so that adding a million keys never rehashes a part.
    bool one_table = false;
    std::vector<LinesDropWatch*> drop_watches_;  // kept when the lines are forgotten
};

}  // namespace litomer
