#include "base/IniFile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <unordered_map>

#include "base/Block.h"
#include "base/Check.h"
#include "base/FileCloser.h"
#include "base/FileReader.h"
#include "base/FileReplacer.h"
#include "base/FileStamp.h"
#include "base/FileSystem.h"
#include "base/IniLine.h"
#include "base/KeyIndex.h"
#include "base/KeyList.h"
#include "base/LetterKey.h"
#include "text/Text.h"

namespace litomer {

using ini_line::is_blank;
using ini_line::trim_blanks;

namespace {

constexpr uint32_t kNoSection = UINT32_MAX;

struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return hash_upper(s); }
};
struct NameEq {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return equal_upper(a, b); }
};

// Lines and their texts are addressed by 32-bit offsets and a line's length
// takes 30 bits: a base larger than this is refused, not wrapped.
constexpr size_t kMaxOffset = UINT32_MAX - (size_t{64} << 20);
constexpr size_t kMaxLine = (size_t{1} << 30) - 1;

// How often a reading starts over because the file changed while it was
// being read, before it counts as unreadable.
constexpr int kReadAttempts = 4;

}  // namespace

// One line of the file. Its text lives in the loaded file buffer or in the
// arena, addressed by an offset (see IniFile::Impl::text); a CR LF follows it
// there, so lines that follow each other in storage are written with one copy.
struct Line {
    static constexpr uint32_t kEntry = 0x80000000u;
    static constexpr uint32_t kShared = 0x40000000u;  // its key stands in another section too
    uint32_t off;
    uint32_t size_and_kind;  // length, kEntry for a key=value line, kShared
    uint32_t eq;             // position of the first '=' of an entry line
    uint32_t section;        // owning section, kNoSection before the first header

    uint32_t len() const { return size_and_kind & ~(kEntry | kShared); }
    bool is_entry() const { return (size_and_kind & kEntry) != 0; }
};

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

struct Section {
    std::string name;
    uint32_t header;              // line id of the "[name]" line
    std::vector<uint32_t> lines;  // line ids after the header, in file order
    uint32_t entry_count = 0;
    // Lookups by name reach this section (the first of its name).
    bool first_of_name = true;
    // Still as read: its lines follow each other in the file buffer, each
    // ended by CR LF, so it is written back with one copy.
    bool pristine = false;
    // Its line ids are those right after the header's, in order (true of
    // every section of a file as read), so its keys are listed without
    // reading the id list.
    bool consecutive = true;
};

// A write of the file under way. It goes through the file in order, a few
// MiB a step: the sections before `next_section` are in the temporary file.
// Each section is written as it is at that moment, so the file always holds
// every change made before the write began (and some made during it), each
// key in one section: a complete base.
struct PendingWrite {
    std::string target;  // the file replaced: the base, its links followed
    size_t next_section = 0;
    bool preamble_done = false;
    uint64_t version = 0;     // the change count when the write began
    size_t journal_mark = 0;  // changes of the journal the write holds
};

// A reading of the file spread over several steps (see IniFile::load_step).
struct Loading {
    bool active = false;
    bool reading = false;           // bytes remain to be read
    int attempts = 0;               // readings begun for this load
    size_t size = 0;                // bytes to read
    size_t line_estimate = 0;       // line breaks among the bytes read
    size_t parsed = 0;              // bytes of the buffer made into lines
    uint32_t section = kNoSection;  // the section the next parsed line is in
    uint32_t indexed = 0;           // lines the indexing has looked at
    FileStamp stamp;                // the file as it was opened
};

struct IniFile::Impl {
    static constexpr uint32_t kSlotShift = 20;  // arena slots of 1 MiB
    static constexpr uint32_t kSlotSize = 1u << kSlotShift;

    bool loaded = false;
    FileStamp stamp;
    Buffer buffer;                          // the file as last read
    uint32_t buffer_span = 0;               // offsets below it are in the buffer
    std::vector<Block> arena;               // text of lines written since
    std::vector<char*> slots;               // arena address of each 1 MiB of offsets
    size_t arena_used = 0, arena_size = 0;  // in the last arena chunk
    uint32_t arena_base = 0;                // offset of the last chunk's start
    std::vector<Line> lines;
    // letter_mask of each entry line's key (0 for other lines), apart from
    // the lines so that a scan of the masks reads only them.
    std::vector<uint32_t> letters;
    std::vector<uint32_t> preamble;  // line ids before the first section
    std::vector<Section> sections;
    std::unordered_map<std::string, uint32_t, NameHash, NameEq> section_index;
    KeyIndex keys;                 // entry lines by key
    uint64_t version = 0;          // counts changes made in memory
    uint64_t written_version = 0;  // the change count the file holds
    // Entry lines changed since the file last took this copy's changes, in
    // the order changed (a line may stand more than once): what a merge
    // applies to a file another program changed.
    std::vector<uint32_t> journal;
    PendingWrite pending;
    Block staging_block;  // lines gathered for the next write call
    Loading loading;

    FileSystem& fs;
    FileReader reader{fs};
    FileCloser closer{fs};
    FileReplacer replacer{fs, closer};
    bool unreadable = false;
    std::string unreadable_reason;
    bool swept = false;  // temporary files of killed writers removed
    Merge merge;
    const void* merge_owner = nullptr;

    explicit Impl(FileSystem& f) : fs(f) {}

    bool dirty() const { return version != written_version; }

    void clear() {
        reader.close();
        loading = Loading{};
        buffer.clear();
        buffer_span = 0;
        arena.clear();
        slots.clear();
        arena_used = arena_size = 0;
        arena_base = 0;
        lines.clear();
        letters.clear();
        preamble.clear();
        sections.clear();
        section_index.clear();
        keys.reset(0);
        version = written_version = 0;
        journal.clear();
    }

    // Whether n more bytes of text still have offsets.
    bool room_for(size_t n) const {
        size_t end = arena_base + arena_used + n + 2;
        if (arena_used + n + 2 > arena_size) end = buffer_span + slots.size() * kSlotSize + n + 2;
        return end <= kMaxOffset && n <= kMaxLine && lines.size() + 2 <= KeyIndex::kMaxId;
    }

    const char* at(uint32_t off) const {
        if (off < buffer_span) return buffer.data() + off;
        uint32_t rel = off - buffer_span;
        return slots[rel >> kSlotShift] + (rel & (kSlotSize - 1));
    }
    std::string_view text(const Line& l) const { return {at(l.off), l.len()}; }
    // An entry's key ends at the first '=' of its line.
    std::string_view key(const Line& l) const { return trim_blanks(text(l).substr(0, l.eq)); }
    std::string_view value(const Line& l) const { return trim_blanks(text(l).substr(l.eq + 1)); }

    // Copies text plus CR LF into the arena and returns its offset.
    uint32_t store(std::string_view text) {
        size_t need = text.size() + 2;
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
        dst[text.size() + 1] = '\n';
        uint32_t off = arena_base + static_cast<uint32_t>(arena_used);
        arena_used += need;
        return off;
    }

    // Calls visit(id) for each entry line of key, until it returns true.
    template <class Visit>
    void probe(std::string_view key, Visit&& visit) const {
        keys.probe(key, key_of(), visit);
    }
    // The key of a line, by its id, for the key index.
    auto key_of() const {
        return [this](uint32_t id) { return key(lines[id]); };
    }

    uint32_t find_key(uint32_t section, std::string_view key) const {
        key = trim_blanks(key);  // keys in the file are read without their blanks
        uint32_t found = UINT32_MAX;
        probe(key, [&](uint32_t id) {
            if (lines[id].section != section) return false;
            found = id;
            return true;
        });
        return found;
    }

    // Entries with key in any section reachable by its name.
    size_t find_key_everywhere(std::string_view key, IniFile::KeyHit* hits, size_t max) const {
        key = trim_blanks(key);
        size_t found = 0;
        probe(key, [&](uint32_t id) {
            const Line& l = lines[id];
            const Section& sec = sections[l.section];
            if (!sec.first_of_name) return false;
            if (found < max) hits[found] = IniFile::KeyHit{&sec.name, value(l)};
            ++found;
            return false;
        });
        return found;
    }

    // Room for n more lines, n of them entries, without growing step by step.
    void reserve(size_t n) {
        // Bucket sections take 100 keys each: room for their headers too.
        lines.reserve(lines.size() + n + n / 64 + 16);
        prefer_huge_pages(lines.data(), lines.capacity() * sizeof(Line));
        letters.reserve(lines.capacity());
        keys.reserve(keys.size() + n, key_of());
    }

    // Indexes an entry line unless its section already has that key (the
    // first one wins, as a reader of the file would find it).
    void index_key(uint32_t id) {
        const Line& l = lines[id];
        std::string_view k = key(l);
        bool present = false;
        probe(k, [&](uint32_t other) {
            if (lines[other].section == l.section) return present = true;
            lines[other].size_and_kind |= Line::kShared;
            lines[id].size_and_kind |= Line::kShared;
            return false;
        });
        if (present) return;
        keys.insert(id, KeyIndex::hash(k), key_of());
    }

    uint32_t add_line(uint32_t off, uint32_t len, uint32_t section) {
        Line l{off, len, 0, section};
        uint32_t mask = 0;
        if (section != kNoSection) {
            std::string_view t(at(off), len);
            size_t eq = ini_line::entry_eq(t);
            if (eq != ini_line::kNoEntry) {
                l.size_and_kind |= Line::kEntry;
                l.eq = static_cast<uint32_t>(eq);
                mask = letter_mask(trim_blanks(t.substr(0, eq)));
            }
        }
        lines.push_back(l);
        letters.push_back(mask);
        return static_cast<uint32_t>(lines.size() - 1);
    }

    uint32_t add_section(std::string name, uint32_t header_off, uint32_t header_len) {
        uint32_t idx = static_cast<uint32_t>(sections.size());
        uint32_t header = add_line(header_off, header_len, kNoSection);
        lines[header].section = idx;
        bool first = section_index.emplace(name, idx).second;
        sections.push_back(Section{std::move(name), header, {}, 0, first, false, true});
        return idx;
    }

    // Begins a reading of the file at path; load_some() does the work. The
    // old copy goes first, so the two are never in memory together. Raises
    // ReadError when the file is there but cannot be read.
    void begin_load(const std::string& path) {
        const int attempts = loading.attempts;
        clear();
        loaded = false;
        loading.active = true;
        loading.attempts = attempts + 1;
        if (reader.open(path.c_str(), kMaxOffset - 1)) {
            loading.reading = true;
            loading.size = reader.size();
            loading.stamp = reader.stamp();
        }
        buffer.bytes = Block(loading.size + 1);
        buffer.length = 0;
    }

    // Does the next few MiB of a reading under way: reading the bytes, then
    // making them into lines, then indexing the entries. True when the copy
    // in memory is complete. Raises ReadError as begin_load.
    bool load_some(const std::string& path) {
        Loading& ld = loading;
        if (!ld.active) return true;
        if (ld.reading) {
            read_some(size_t{8} << 20);
            if (ld.reading || reader.unchanged()) return false;
            // Changed while it was read: what was read may be torn.
            if (ld.attempts >= kReadAttempts) throw ReadError("it changed while it was read");
            begin_load(path);
            return false;
        }
        if (ld.parsed < buffer.size()) {
            parse_some(size_t{4} << 20);
            return false;
        }
        if (ld.indexed < lines.size()) {
            index_some(size_t{1} << 18);
            if (ld.indexed < lines.size()) return false;
        }
        ld.active = false;
        loaded = true;
        stamp = ld.stamp;
        return true;
    }

    void read_some(size_t budget) {
        Loading& ld = loading;
        const size_t before = buffer.length;
        buffer.length = reader.read_some(buffer.data(), budget);
        ld.size = reader.size();
        // Lines are counted while the bytes are fresh, to size the tables once.
        const char* q = buffer.data() + before;
        const char* end = buffer.data() + buffer.length;
        while (q < end && (q = static_cast<const char*>(std::memchr(q, '\n', end - q)))) {
            ++ld.line_estimate;
            ++q;
        }
        if (!reader.done()) return;
        ld.reading = false;
        buffer_span = static_cast<uint32_t>(buffer.size() + 1);
        lines.reserve(ld.line_estimate + 16);
        prefer_huge_pages(lines.data(), lines.capacity() * sizeof(Line));
        letters.reserve(ld.line_estimate + 16);
        keys.reset(ld.line_estimate);
    }

    // Makes the next lines of the buffer, at least budget bytes of them
    // unless the buffer ends first.
    void parse_some(size_t budget) {
        Loading& ld = loading;
        const char* const start = buffer.data();
        const char* p = start + ld.parsed;
        const char* end = start + buffer.size();
        const char* stop = p + std::min<size_t>(budget, end - p);
        uint32_t current = ld.section;
        while (p < stop) {
            const ini_line::Extent x = ini_line::extent(p, end);
            if (static_cast<size_t>(x.end - p) > kMaxLine || lines.size() >= KeyIndex::kMaxId)
                throw ReadError(std::strerror(EFBIG));
            uint32_t len = static_cast<uint32_t>(x.end - p);
            uint32_t off = static_cast<uint32_t>(p - start);
            std::string_view name;
            if (ini_line::header(std::string_view(p, len), name)) {
                current = add_section(std::string(name), off, len);
                sections[current].pristine = x.crlf;
            } else {
                uint32_t id = add_line(off, len, current);
                if (current == kNoSection) {
                    preamble.push_back(id);
                } else {
                    if (!x.crlf) sections[current].pristine = false;
                    sections[current].lines.push_back(id);
                    if (lines[id].is_entry()) ++sections[current].entry_count;
                }
            }
            p = x.next;
        }
        ld.parsed = static_cast<size_t>(p - start);
        ld.section = current;
    }

    // Indexes the entries among the next count lines. The table is far
    // larger than the caches, so the home slots of a group of keys are
    // fetched ahead while their hashes are computed.
    void index_some(size_t count) {
        constexpr size_t kGroup = 16;
        uint32_t ids[kGroup];
        size_t n = 0;
        auto flush = [&]() {
            for (size_t k = 0; k < n; ++k) index_key(ids[k]);
            n = 0;
        };
        const uint32_t last =
            static_cast<uint32_t>(std::min(lines.size(), loading.indexed + count));
        for (uint32_t id = loading.indexed; id < last; ++id) {
            const Line& l = lines[id];
            if (!l.is_entry() || l.section == kNoSection) continue;
            keys.prefetch(KeyIndex::hash(key(l)));
            ids[n++] = id;
            if (n == kGroup) flush();
        }
        flush();
        loading.indexed = last;
    }

    // Writes the next sections of the pending write, at least `budget` bytes
    // unless the file ends first; false when the system refuses the write.
    // Sections still as read go out with one copy; other lines are gathered
    // in a staging buffer, so the write does not depend on where they live.
    bool write_some(size_t budget) {
        PendingWrite& w = pending;
        LITOMER_CHECK(replacer.active(), "write_some without a write begun");
        std::vector<iovec> parts;
        Appender staging(staging_block);
        size_t bytes = 0;
        auto flush = [&]() {
            if (!staging.empty()) parts.push_back({staging.data(), staging.size()});
            bool ok = replacer.write(parts.data(), parts.size());
            parts.clear();
            // The staging bytes belong to the last part: only now reuse them.
            staging.clear();
            return ok;
        };
        auto copy_line = [&](const Line& l) {
            // The loaded buffer has CR LF after a line only where the file had
            // it; a CR LF is written after every line.
            staging.append(at(l.off), l.len());
            staging.append("\r\n", 2);
            bytes += l.len() + 2;
        };
        if (!w.preamble_done) {
            for (uint32_t id : preamble) copy_line(lines[id]);
            w.preamble_done = true;
        }
        while (w.next_section < sections.size() && bytes < budget) {
            const Section& sec = sections[w.next_section++];
            if (sec.pristine) {
                const Line& first = lines[sec.header];
                const Line& last = sec.lines.empty() ? first : lines[sec.lines.back()];
                if (!staging.empty()) {
                    parts.push_back({staging.data(), staging.size()});
                    if (!replacer.write(parts.data(), parts.size())) return false;
                    parts.clear();
                    staging.clear();
                }
                size_t n = last.off + last.len() + 2 - first.off;
                parts.push_back({const_cast<char*>(buffer.data() + first.off), n});
                bytes += n;
                continue;
            }
            copy_line(lines[sec.header]);
            for (uint32_t id : sec.lines) copy_line(lines[id]);
        }
        if (!flush()) return false;
        replacer.start_writeback();
        return true;
    }

    bool write_done() const {
        return pending.preamble_done && pending.next_section >= sections.size();
    }
};

IniFile::IniFile(std::string path) : IniFile(std::move(path), FileSystem::real()) {}

IniFile::IniFile(std::string path, FileSystem& fs)
    : path_(std::move(path)), impl_(std::make_unique<Impl>(fs)) {
    impl_->clear();
}

IniFile::~IniFile() {
    abandon_pending_write();
}

void IniFile::ensure_loaded() {
    refresh();
}

void IniFile::refresh_from_disk() {
    begin_reload();
    finish_loading();
}

void IniFile::begin_reload() {
    Impl& m = *impl_;
    abandon_pending_write();
    if (!m.swept) {
        // Temporary files that killed writers left behind go at the first
        // reading; only one that no live writer holds.
        m.swept = true;
        std::string target;
        FolderLock lock(m.fs);
        if (follow_links(m.fs, path_, target) && lock.acquire(target))
            FileReplacer::remove_stale(m.fs, target, lock);
    }
    m.loading.attempts = 0;
    try {
        m.begin_load(path_);
    } catch (const ReadError& e) {
        fail_read(e.what());
    }
    ++sections_generation_;
    ++load_generation_;
}

bool IniFile::load_step() {
    Impl& m = *impl_;
    if (!m.loading.active) return true;
    try {
        if (!m.load_some(path_)) return false;
    } catch (const ReadError& e) {
        fail_read(e.what());
    }
    ++sections_generation_;
    ++load_generation_;
    return true;
}

void IniFile::finish_loading() {
    while (!load_step()) {
    }
}

void IniFile::refresh() {
    Impl& m = *impl_;
    finish_loading();
    if (m.unreadable || merging_) return;
    if (!m.loaded) {
        refresh_from_disk();
        return;
    }
    // Pending changes are written next, merged with the outside change.
    if (m.dirty()) return;
    if (FileStamp::at(m.fs, path_.c_str()) != m.stamp) refresh_from_disk();
}

void IniFile::fail_read(const std::string& reason) {
    Impl& m = *impl_;
    m.clear();
    m.loaded = true;
    m.unreadable = true;
    // The path is file-system text (UTF-8); the message is shown as Windows-1251.
    m.unreadable_reason = "Unable to read " + utf8_to_cp1251(path_) + ": " + reason;
    ++sections_generation_;
    ++load_generation_;
    raise_unreadable();
}

void IniFile::raise_unreadable() const {
    throw EIniFileException(impl_->unreadable_reason);
}

bool IniFile::unreadable() const {
    return impl_->unreadable;
}

void IniFile::set_merge(const void* owner, Merge merge) {
    impl_->merge_owner = owner;
    impl_->merge = std::move(merge);
}

void IniFile::clear_merge(const void* owner) {
    if (impl_->merge_owner != owner) return;
    impl_->merge_owner = nullptr;
    impl_->merge = nullptr;
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view def) {
    ensure_loaded();
    auto v = peek_value(section, key);
    return v ? std::string(*v) : std::string(def);
}

void IniFile::ReadSections(std::vector<std::string>& list) {
    ensure_loaded();
    list.clear();
    for (const auto& s : impl_->sections) list.push_back(s.name);
}

void IniFile::ReadSection(std::string_view section, std::vector<std::string>& list) {
    ensure_loaded();
    list.clear();
    auto it = impl_->section_index.find(section);
    if (it == impl_->section_index.end()) return;
    for (uint32_t id : impl_->sections[it->second].lines) {
        const Line& l = impl_->lines[id];
        if (l.is_entry()) list.emplace_back(impl_->key(l));
    }
}

size_t IniFile::peek_section_count() const {
    LITOMER_CHECK(!impl_->loading.active, "peek_* used while the base is being read");
    return impl_->sections.size();
}

const std::string& IniFile::peek_section_name(size_t i) const {
    LITOMER_CHECK(!impl_->loading.active, "peek_* used while the base is being read");
    return impl_->sections[i].name;
}

std::optional<std::string_view> IniFile::peek_value(std::string_view section,
                                                    std::string_view key) const {
    LITOMER_CHECK(!impl_->loading.active, "peek_* used while the base is being read");
    auto it = impl_->section_index.find(section);
    if (it == impl_->section_index.end()) return std::nullopt;
    uint32_t id = impl_->find_key(it->second, key);
    if (id == UINT32_MAX) return std::nullopt;
    std::string_view v = impl_->value(impl_->lines[id]);
    if (v.empty()) return std::nullopt;
    return v;
}

void IniFile::peek_keys(std::string_view section, KeyList& out) const {
    auto it = impl_->section_index.find(section);
    if (it != impl_->section_index.end()) peek_keys_at(it->second, out);
}

void IniFile::peek_keys_at(size_t section, KeyList& out) const {
    LITOMER_CHECK(!impl_->loading.active, "peek_* used while the base is being read");
    if (out.ini_ != this || out.generation_ != load_generation_) {
        out.clear();
        out.ini_ = this;
        out.generation_ = load_generation_;
    }
    const Section& sec = impl_->sections[section];
    if (sec.consecutive && sec.entry_count == sec.lines.size()) {
        // Every line is an entry, and the lines follow the header.
        const size_t at = out.lines_.size(), n = sec.lines.size();
        out.lines_.resize(at + n);
        out.letters_.resize(at + n);
        const uint32_t first = sec.header + 1;
        if (n == 0) return;  // an empty list may have no address to copy to
        std::memcpy(out.letters_.data() + at, impl_->letters.data() + first, n * sizeof(uint32_t));
        for (size_t k = 0; k < n; ++k) out.lines_[at + k] = first + static_cast<uint32_t>(k);
        return;
    }
    for (uint32_t id : sec.lines) {
        const Line& l = impl_->lines[id];
        if (!l.is_entry()) continue;
        out.lines_.push_back(id);
        out.letters_.push_back(impl_->letters[id]);
    }
}

bool IniFile::peek_section_reachable(size_t section) const {
    return impl_->sections[section].first_of_name;
}

std::string_view IniFile::peek_key_of(uint32_t line) const {
    return impl_->key(impl_->lines[line]);
}

void IniFile::peek_prefetch(uint32_t line, bool text) const {
    const Line& l = impl_->lines[line];
    if (text)
        __builtin_prefetch(impl_->at(l.off));
    else
        __builtin_prefetch(&l);
}

bool IniFile::peek_entry_of(uint32_t line, std::string_view& value,
                            const std::string*& section) const {
    const Line& l = impl_->lines[line];
    if (l.size_and_kind & Line::kShared) return false;
    const Section& sec = impl_->sections[l.section];
    if (!sec.first_of_name) return false;
    value = impl_->value(l);
    section = &sec.name;
    return true;
}

std::string_view KeyList::operator[](size_t i) const {
    return current() ? ini_->peek_key_of(lines_[i]) : std::string_view();
}

size_t IniFile::peek_key_everywhere(std::string_view key, KeyHit* hits, size_t max) const {
    LITOMER_CHECK(!impl_->loading.active, "peek_* used while the base is being read");
    return impl_->find_key_everywhere(key, hits, max);
}

size_t IniFile::peek_key_count(std::string_view section) const {
    LITOMER_CHECK(!impl_->loading.active, "peek_* used while the base is being read");
    auto it = impl_->section_index.find(section);
    return it == impl_->section_index.end() ? 0 : impl_->sections[it->second].entry_count;
}

size_t IniFile::line_count() {
    ensure_loaded();
    return impl_->lines.size();
}

void IniFile::reserve(size_t entries) {
    ensure_loaded();
    impl_->reserve(entries);
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    LITOMER_CHECK(ini_line::header_reads_back(section) && ini_line::entry_reads_back(key, value),
                  "WriteString: the entry would not read back as written");
    ensure_loaded();
    Impl& m = *impl_;
    if (m.unreadable) raise_unreadable();
    if (!m.room_for(section.size() + key.size() + value.size() + 8)) fail_write(true);
    auto it = m.section_index.find(section);
    uint32_t sec;
    if (it == m.section_index.end()) {
        std::string header = "[" + std::string(section) + "]";
        uint32_t off = m.store(header);
        sec = m.add_section(std::string(section), off, static_cast<uint32_t>(header.size()));
        ++sections_generation_;
    } else {
        sec = it->second;
    }
    uint32_t id = m.find_key(sec, key);
    if (id != UINT32_MAX) {
        // Writing the value a key already has changes nothing.
        if (m.value(m.lines[id]) == value) return;
        // A changed value stays on its line; the key keeps its spelling.
        std::string text = std::string(m.key(m.lines[id])) + "=" + std::string(value);
        uint32_t off = m.store(text);
        Line& l = m.lines[id];
        l.off = off;
        l.size_and_kind =
            static_cast<uint32_t>(text.size()) | Line::kEntry | (l.size_and_kind & Line::kShared);
        l.eq = static_cast<uint32_t>(text.find('='));
    } else {
        std::string text = std::string(key) + "=" + std::string(value);
        uint32_t off = m.store(text);
        id = m.add_line(off, static_cast<uint32_t>(text.size()), sec);
        m.lines[id].size_and_kind |= Line::kEntry;
        m.lines[id].eq = static_cast<uint32_t>(key.size());
        m.letters[id] = letter_mask(key);
        // Behind the last non-blank line of the section, so trailing blank
        // lines a person left stay between sections.
        auto& ids = m.sections[sec].lines;
        size_t at = ids.size();
        while (at > 0 && trim_blanks(m.text(m.lines[ids[at - 1]])).empty()) --at;
        const uint32_t last = ids.empty() ? m.sections[sec].header : ids.back();
        if (at != ids.size() || id != last + 1) m.sections[sec].consecutive = false;
        ids.insert(ids.begin() + static_cast<std::ptrdiff_t>(at), id);
        ++m.sections[sec].entry_count;
        m.index_key(id);
    }
    m.sections[sec].pristine = false;
    m.journal.push_back(id);
    ++m.version;
    if (batch_depth_ == 0 && !merging_) write_file();
}

void IniFile::begin_batch() {
    ensure_loaded();
    ++batch_depth_;
}

void IniFile::checkpoint() {
    if (impl_->dirty()) write_file();
}

void IniFile::checkpoint_step(std::chrono::milliseconds every) {
    Impl& m = *impl_;
    if (!m.replacer.active()) {
        if (!m.dirty() || std::chrono::steady_clock::now() - last_write_ < every) return;
        begin_write();
    }
    // About 4 MiB a step: a few milliseconds of copying.
    if (!m.write_some(size_t{4} << 20)) fail_write();
    if (m.write_done()) finish_write();
}

void IniFile::end_batch() {
    LITOMER_CHECK(batch_depth_ > 0, "end_batch without begin_batch");
    if (--batch_depth_ > 0) return;
    if (impl_->dirty()) {
        write_file();
    } else {
        abandon_pending_write();
    }
    // After bulk work most lines live in the arena in the order they were
    // added, not in file order, which makes every later write slow: the file
    // just written is read again, in steps (see load_step).
    if (impl_->slots.size() > 8) begin_reload();  // more than 8 MiB of new lines
}

bool IniFile::clean() const {
    return !impl_->dirty();
}

// Begins a write of the copy in memory as it is now: a new version of the
// file, in the folder of the base's final target.
void IniFile::begin_write() {
    Impl& m = *impl_;
    abandon_pending_write();
    PendingWrite& w = m.pending;
    if (!follow_links(m.fs, path_, w.target)) fail_write();
    {
        FolderLock lock(m.fs);
        if (!lock.acquire(w.target) || !m.replacer.begin(w.target, lock)) fail_write();
    }
    w.next_section = 0;
    w.preamble_done = false;
    w.version = m.version;
    w.journal_mark = m.journal.size();
}

void IniFile::write_rest() {
    Impl& m = *impl_;
    while (!m.write_done())
        if (!m.write_some(size_t{4} << 20)) fail_write();
}

// Replaces the file with the write under way, under the folder's lock. A
// file that another program changed since this copy was read or written is
// read again first and this copy's changes applied to it (see set_merge).
void IniFile::finish_write() {
    Impl& m = *impl_;
    PendingWrite& w = m.pending;
    FolderLock lock(m.fs);
    if (!lock.acquire(w.target)) fail_write();
    if (FileStamp::at(m.fs, path_.c_str()) != m.stamp) {
        merge_from_disk();
        if (!m.replacer.begin(w.target, lock)) fail_write();
        w.next_section = 0;
        w.preamble_done = false;
        w.version = m.version;
        w.journal_mark = m.journal.size();
        write_rest();
    }
    if (!m.replacer.commit(lock)) fail_write();
    m.stamp = FileStamp::at(m.fs, path_.c_str());
    m.written_version = w.version;
    m.journal.erase(m.journal.begin(),
                    m.journal.begin() + static_cast<std::ptrdiff_t>(w.journal_mark));
    m.staging_block = Block();
    last_write_ = std::chrono::steady_clock::now();
}

void IniFile::merge_from_disk() {
    Impl& m = *impl_;
    // What this copy changed, taken out before the copy is read again.
    std::vector<uint32_t> ids = m.journal;
    std::vector<std::array<std::string, 3>> changes;
    changes.reserve(ids.size());
    std::vector<bool> seen(m.lines.size());
    for (uint32_t id : ids) {
        if (seen[id]) continue;
        seen[id] = true;
        const Line& l = m.lines[id];
        changes.push_back(
            {m.sections[l.section].name, std::string(m.key(l)), std::string(m.value(l))});
    }
    ids = {};
    seen = {};
    const std::string w_target = m.pending.target;
    refresh_from_disk();
    m.pending.target = w_target;
    struct Merging {
        bool& flag;
        explicit Merging(bool& f) : flag(f) { flag = true; }
        ~Merging() { flag = false; }
    } merging(merging_);
    for (const auto& c : changes) {
        if (m.merge)
            m.merge(c[0], c[1], c[2]);
        else
            WriteString(c[0], c[1], c[2]);
    }
}

void IniFile::abandon_pending_write() {
    impl_->replacer.abandon();
}

void IniFile::fail_write(bool too_large) {
    abandon_pending_write();
    // The copy in memory goes back to what the file holds.
    if (!merging_) {
        try {
            refresh_from_disk();
        } catch (const EIniFileException&) {
            // Now unreadable: the write's own error is the one to show.
        }
    }
    // The path is file-system text (UTF-8); the message is shown as Windows-1251.
    throw EIniFileException("Unable to write to " + utf8_to_cp1251(path_) +
                            (too_large ? std::string(": ") + std::strerror(EFBIG) : ""));
}

void IniFile::write_file() {
    begin_write();
    write_rest();
    finish_write();
}

}  // namespace litomer
