#include "base/IniFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <system_error>
#include <thread>
#include <unordered_map>

#include "base/KeyList.h"
#include "base/LetterKey.h"
#include "text/Text.h"

namespace litomer {

namespace {

constexpr uint32_t kNoSection = UINT32_MAX;

inline bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

inline std::string_view trim_blanks(std::string_view s) {
    // Keys and values the program writes have no blanks at their ends.
    if (s.empty() || (!is_blank(s.front()) && !is_blank(s.back()))) return s;
    size_t b = 0, e = s.size();
    while (b < e && is_blank(s[b])) ++b;
    while (e > b && is_blank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

uint64_t hash_upper(std::string_view s, uint64_t h = 1469598103934665603ULL) {
    for (char c : s) {
        h ^= static_cast<unsigned char>(ansi_upper(c));
        h *= 1099511628211ULL;
    }
    return h;
}

bool equal_upper(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && ansi_upper(a[i]) != ansi_upper(b[i])) return false;
    return true;
}

struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return hash_upper(s); }
};
struct NameEq {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return equal_upper(a, b); }
};

struct FileStamp {
    bool exists = false;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    timespec mtime{};
    bool operator==(const FileStamp& o) const {
        return exists == o.exists && dev == o.dev && ino == o.ino && size == o.size &&
               mtime.tv_sec == o.mtime.tv_sec && mtime.tv_nsec == o.mtime.tv_nsec;
    }
};

// Large tables are filled at once: fewer, larger pages make that cheaper
// where the system offers them.
void prefer_huge_pages(void* p, size_t bytes) {
    constexpr uintptr_t kHuge = uintptr_t{2} << 20;
    uintptr_t begin = (reinterpret_cast<uintptr_t>(p) + kHuge - 1) & ~(kHuge - 1);
    uintptr_t end = (reinterpret_cast<uintptr_t>(p) + bytes) & ~(kHuge - 1);
    if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

FileStamp stamp_of(const std::string& path) {
    FileStamp s;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        s.exists = true;
        s.dev = st.st_dev;
        s.ino = st.st_ino;
        s.size = st.st_size;
        s.mtime = st.st_mtim;
    }
    return s;
}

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

// The bytes of the file as last read, left uninitialised before the read.
// Memory straight from the system for the large blocks of the base: it goes
// back to the system the moment it is freed (the general allocator may keep
// large freed blocks, which would count as the program's memory).
class Block {
  public:
    Block() = default;
    explicit Block(size_t size) {
        if (size == 0) return;
        size_ = round(size);
        void* p =
            ::mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) throw std::bad_alloc();
        data_ = static_cast<char*>(p);
        prefer_huge_pages(data_, size_);
    }
    ~Block() { release(); }
    Block(Block&& o) noexcept : data_(o.data_), size_(o.size_) {
        o.data_ = nullptr;
        o.size_ = 0;
    }
    Block& operator=(Block&& o) noexcept {
        if (this != &o) {
            release();
            data_ = o.data_;
            size_ = o.size_;
            o.data_ = nullptr;
            o.size_ = 0;
        }
        return *this;
    }
    char* data() const { return data_; }
    size_t size() const { return size_; }
    // Room for at least size bytes, keeping what is there (it may move).
    void grow(size_t size) {
        if (size <= size_) return;
        if (!data_) {
            *this = Block(size);
            return;
        }
        void* p = ::mremap(data_, size_, round(size), MREMAP_MAYMOVE);
        if (p == MAP_FAILED) throw std::bad_alloc();
        data_ = static_cast<char*>(p);
        size_ = round(size);
    }

  private:
    static size_t round(size_t size) { return (size + 4095) & ~size_t{4095}; }
    void release() {
        if (data_) ::munmap(data_, size_);
        data_ = nullptr;
        size_ = 0;
    }
    char* data_ = nullptr;
    size_t size_ = 0;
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
    int fd = -1;
    std::string tmp;
    size_t next_section = 0;
    bool preamble_done = false;
    size_t written = 0;    // bytes in the temporary file
    uint64_t version = 0;  // the change count when the write began
};

// A reading of the file spread over several steps (see IniFile::load_step).
struct Loading {
    bool active = false;
    int fd = -1;                    // open while bytes remain to be read
    size_t size = 0;                // bytes to read
    size_t line_estimate = 0;       // line breaks among the bytes read
    size_t parsed = 0;              // bytes of the buffer made into lines
    uint32_t section = kNoSection;  // the section the next parsed line is in
    uint32_t indexed = 0;           // lines the indexing has looked at
    FileStamp stamp;                // the file as it was opened
};

// Text appended to a Block, which grows as needed.
class Appender {
  public:
    explicit Appender(Block& block) : block_(block) {}
    void append(const char* p, size_t n) {
        if (used_ + n > block_.size())
            block_.grow(std::max(block_.size() * 2, used_ + n + (size_t{64} << 10)));
        std::memcpy(block_.data() + used_, p, n);
        used_ += n;
    }
    bool empty() const { return used_ == 0; }
    char* data() const { return block_.data(); }
    size_t size() const { return used_; }
    void clear() { used_ = 0; }

  private:
    Block& block_;
    size_t used_ = 0;
};

struct IniFile::Impl {
    static constexpr uint32_t kSlotShift = 20;  // arena slots of 1 MiB
    static constexpr uint32_t kSlotSize = 1u << kSlotShift;
    static constexpr uint32_t kIdBits = 26;  // key slots: line id + 1, then a fingerprint
    static constexpr uint32_t kIdMask = (1u << kIdBits) - 1;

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
    std::vector<uint32_t> key_slots;  // open addressing, 0 = empty; see probe()
    size_t key_count = 0;
    uint64_t version = 0;          // counts changes made in memory
    uint64_t written_version = 0;  // the change count the file holds
    PendingWrite pending;
    Block staging_block;  // lines gathered for the next write call
    Loading loading;

    ~Impl() { stop_reading(); }

    bool dirty() const { return version != written_version; }

    void clear() {
        stop_reading();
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
        key_slots.assign(1024, 0);
        key_count = 0;
        version = written_version = 0;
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

    // Entries are hashed by key alone, so the entries of one key in all
    // sections share a probe chain. A slot holds the line id + 1 in its low
    // bits and a few bits of the hash above, so a probe reads a line only
    // when those agree.
    static uint64_t slot_hash(std::string_view key) {
        uint64_t h = hash_upper(key);
        return h ^ (h >> 29);
    }
    static uint32_t fingerprint(uint64_t h) { return static_cast<uint32_t>(h >> 58) << kIdBits; }

    template <class Visit>
    void probe(std::string_view key, Visit&& visit) const {
        uint64_t h = slot_hash(key);
        uint32_t fp = fingerprint(h);
        size_t mask = key_slots.size() - 1;
        for (size_t i = h & mask;; i = (i + 1) & mask) {
            uint32_t v = key_slots[i];
            if (v == 0) return;
            if ((v & ~kIdMask) != fp) continue;
            uint32_t id = (v & kIdMask) - 1;
            if (equal_upper(this->key(lines[id]), key) && visit(id)) return;
        }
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

    void place(uint32_t slot, uint64_t h) {
        size_t mask = key_slots.size() - 1;
        size_t i = h & mask;
        while (key_slots[i] != 0) i = (i + 1) & mask;
        key_slots[i] = slot;
    }

    void resize_keys(size_t size) {
        std::vector<uint32_t> old;
        old.swap(key_slots);
        key_slots.reserve(size);
        prefer_huge_pages(key_slots.data(), size * sizeof(uint32_t));
        key_slots.assign(size, 0);
        for (uint32_t v : old)
            if (v != 0) place(v, slot_hash(key(lines[(v & kIdMask) - 1])));
    }

    static size_t slots_for(size_t keys) {
        size_t n = 1024;
        while (n * 3 < keys * 4) n *= 2;
        return n;
    }

    // Room for n more lines, n of them entries, without growing step by step.
    void reserve(size_t n) {
        // Bucket sections take 100 keys each: room for their headers too.
        lines.reserve(lines.size() + n + n / 64 + 16);
        prefer_huge_pages(lines.data(), lines.capacity() * sizeof(Line));
        letters.reserve(lines.capacity());
        size_t want = slots_for(key_count + n);
        if (want > key_slots.size()) resize_keys(want);
    }

    // Indexes an entry line unless its section already has that key (the
    // first one wins, as a reader of the file would find it).
    void index_key(uint32_t id) {
        if ((key_count + 1) * 4 > key_slots.size() * 3) resize_keys(key_slots.size() * 2);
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
        if (id + 1 > kIdMask) throw std::length_error("word base has too many lines");
        uint64_t h = slot_hash(k);
        place(fingerprint(h) | (id + 1), h);
        ++key_count;
    }

    uint32_t add_line(uint32_t off, uint32_t len, uint32_t section) {
        Line l{off, len, 0, section};
        uint32_t mask = 0;
        if (section != kNoSection) {
            std::string_view t(at(off), len);
            size_t first = 0;
            while (first < t.size() && is_blank(t[first])) ++first;
            if (first < t.size() && t[first] != ';') {
                size_t eq = t.find('=');
                if (eq != std::string_view::npos) {
                    l.size_and_kind |= Line::kEntry;
                    l.eq = static_cast<uint32_t>(eq);
                    mask = letter_mask(trim_blanks(t.substr(0, eq)));
                }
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
    // old copy goes first, so the two are never in memory together.
    void begin_load(const std::string& path) {
        clear();
        loaded = false;
        loading.active = true;
        loading.stamp = stamp_of(path);
        if (loading.stamp.exists) {
            loading.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            struct stat s {};
            if (loading.fd >= 0 && ::fstat(loading.fd, &s) == 0) {
                loading.size = static_cast<size_t>(s.st_size);
            } else {
                stop_reading();
            }
        }
        buffer.bytes = Block(loading.size + 1);
        buffer.length = 0;
    }

    void stop_reading() {
        if (loading.fd >= 0) ::close(loading.fd);
        loading.fd = -1;
    }

    // Does the next few MiB of a reading under way: reading the bytes, then
    // making them into lines, then indexing the entries. True when the copy
    // in memory is complete.
    bool load_some() {
        Loading& ld = loading;
        if (!ld.active) return true;
        if (ld.fd >= 0) {
            read_some(size_t{8} << 20);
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
        size_t want = std::min(budget, ld.size - buffer.length);
        size_t got = 0;
        while (got < want) {
            ssize_t r = ::read(ld.fd, buffer.data() + buffer.length + got, want - got);
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) {
                ld.size = buffer.length + got;  // the file ended early
                break;
            }
            got += static_cast<size_t>(r);
        }
        // Lines are counted while the bytes are fresh, to size the tables once.
        const char* q = buffer.data() + buffer.length;
        const char* end = q + got;
        while ((q = static_cast<const char*>(std::memchr(q, '\n', end - q)))) {
            ++ld.line_estimate;
            ++q;
        }
        buffer.length += got;
        if (buffer.length < ld.size) return;
        stop_reading();
        buffer_span = static_cast<uint32_t>(buffer.size() + 1);
        lines.reserve(ld.line_estimate + 16);
        prefer_huge_pages(lines.data(), lines.capacity() * sizeof(Line));
        letters.reserve(ld.line_estimate + 16);
        key_slots.clear();
        key_slots.shrink_to_fit();
        size_t slots = slots_for(ld.line_estimate);
        key_slots.reserve(slots);
        prefer_huge_pages(key_slots.data(), key_slots.capacity() * sizeof(uint32_t));
        key_slots.assign(slots, 0);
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
            const char* e = p;
            while (e < end && *e != '\r' && *e != '\n') ++e;
            uint32_t len = static_cast<uint32_t>(e - p);
            uint32_t off = static_cast<uint32_t>(p - start);
            const bool crlf = e + 1 < end && e[0] == '\r' && e[1] == '\n';
            std::string_view t(p, len);
            size_t first = 0;
            while (first < t.size() && is_blank(t[first])) ++first;
            if (first < t.size() && t[first] == '[') {
                size_t close = t.find(']', first + 1);
                std::string_view name = t.substr(
                    first + 1, (close == std::string_view::npos ? t.size() : close) - first - 1);
                current = add_section(std::string(trim_blanks(name)), off, len);
                sections[current].pristine = crlf;
            } else {
                uint32_t id = add_line(off, len, current);
                if (current == kNoSection) {
                    preamble.push_back(id);
                } else {
                    if (!crlf) sections[current].pristine = false;
                    sections[current].lines.push_back(id);
                    if (lines[id].is_entry()) ++sections[current].entry_count;
                }
            }
            if (e < end && *e == '\r') {
                ++e;
                if (e < end && *e == '\n') ++e;
            } else if (e < end) {
                ++e;
            }
            p = e;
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
        size_t mask = key_slots.size() - 1;
        const uint32_t last =
            static_cast<uint32_t>(std::min(lines.size(), loading.indexed + count));
        for (uint32_t id = loading.indexed; id < last; ++id) {
            const Line& l = lines[id];
            if (!l.is_entry() || l.section == kNoSection) continue;
            __builtin_prefetch(&key_slots[slot_hash(key(l)) & mask]);
            ids[n++] = id;
            if (n == kGroup) {
                flush();
                mask = key_slots.size() - 1;
            }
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
        std::vector<iovec> parts;
        Appender staging(staging_block);
        size_t bytes = 0;
        auto flush = [&]() {
            if (!staging.empty()) parts.push_back({staging.data(), staging.size()});
            bool ok = IniFile::write_parts(w.fd, parts.data(), parts.size());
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
                    if (!IniFile::write_parts(w.fd, parts.data(), parts.size())) return false;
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
        // The disk starts on these bytes now, so the flush at the end of the
        // write has less left to wait for.
        ::sync_file_range(w.fd, static_cast<off_t>(w.written), static_cast<off_t>(bytes),
                          SYNC_FILE_RANGE_WRITE);
        w.written += bytes;
        return true;
    }

    bool write_done() const {
        return pending.preamble_done && pending.next_section >= sections.size();
    }
};

IniFile::IniFile(std::string path) : path_(std::move(path)), impl_(std::make_unique<Impl>()) {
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
    abandon_pending_write();
    impl_->begin_load(path_);
    ++sections_generation_;
    ++load_generation_;
}

bool IniFile::load_step() {
    if (!impl_->loading.active) return true;
    if (!impl_->load_some()) return false;
    ++sections_generation_;
    ++load_generation_;
    return true;
}

void IniFile::finish_loading() {
    while (!load_step()) {
    }
}

void IniFile::refresh() {
    finish_loading();
    if (!impl_->loaded) {
        refresh_from_disk();
        return;
    }
    // Pending changes win over an outside change: they are written next.
    if (impl_->dirty()) return;
    if (!(stamp_of(path_) == impl_->stamp)) refresh_from_disk();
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
    return impl_->sections.size();
}

const std::string& IniFile::peek_section_name(size_t i) const {
    return impl_->sections[i].name;
}

std::optional<std::string_view> IniFile::peek_value(std::string_view section,
                                                    std::string_view key) const {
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
    return impl_->find_key_everywhere(key, hits, max);
}

size_t IniFile::peek_key_count(std::string_view section) const {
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
    ensure_loaded();
    Impl& m = *impl_;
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
        if (m.value(m.lines[id]) == trim_blanks(value)) return;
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
        uint32_t nid = m.add_line(off, static_cast<uint32_t>(text.size()), sec);
        m.lines[nid].size_and_kind |= Line::kEntry;
        m.lines[nid].eq = static_cast<uint32_t>(key.size());
        m.letters[nid] = letter_mask(trim_blanks(key));
        // Behind the last non-blank line of the section, so trailing blank
        // lines a person left stay between sections.
        auto& ids = m.sections[sec].lines;
        size_t at = ids.size();
        while (at > 0 && trim_blanks(m.text(m.lines[ids[at - 1]])).empty()) --at;
        const uint32_t last = ids.empty() ? m.sections[sec].header : ids.back();
        if (at != ids.size() || nid != last + 1) m.sections[sec].consecutive = false;
        ids.insert(ids.begin() + static_cast<std::ptrdiff_t>(at), nid);
        ++m.sections[sec].entry_count;
        m.index_key(nid);
    }
    m.sections[sec].pristine = false;
    ++m.version;
    if (batch_depth_ == 0) write_file();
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
    if (m.pending.fd < 0) {
        if (!m.dirty() || std::chrono::steady_clock::now() - last_write_ < every) return;
        begin_write();
    }
    // About 4 MiB a step: a few milliseconds of copying.
    if (!m.write_some(size_t{4} << 20)) fail_write();
    if (m.write_done()) finish_write();
}

void IniFile::end_batch() {
    if (batch_depth_ > 0) --batch_depth_;
    if (batch_depth_ > 0) return;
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

bool IniFile::write_parts(int fd, iovec* parts, size_t count) {
    size_t i = 0;
    while (i < count) {
        int n = static_cast<int>(std::min<size_t>(count - i, IOV_MAX));
        ssize_t w = ::writev(fd, parts + i, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // Advance past what was written (partial writes are rare).
        size_t left = static_cast<size_t>(w);
        while (left > 0 && i < count) {
            if (left >= parts[i].iov_len) {
                left -= parts[i].iov_len;
                ++i;
            } else {
                parts[i].iov_base = static_cast<char*>(parts[i].iov_base) + left;
                parts[i].iov_len -= left;
                left = 0;
            }
        }
    }
    return true;
}

void IniFile::begin_write() {
    Impl& m = *impl_;
    abandon_pending_write();
    PendingWrite& w = m.pending;
    w.tmp = path_ + ".XXXXXX";
    w.fd = ::mkstemp(w.tmp.data());
    if (w.fd < 0) fail_write();
    mode_t mode;
    struct stat old {};
    if (::stat(path_.c_str(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (::fchmod(w.fd, mode) != 0) fail_write();
    w.next_section = 0;
    w.preamble_done = false;
    w.written = 0;
    w.version = m.version;
}

void IniFile::finish_write() {
    Impl& m = *impl_;
    PendingWrite& w = m.pending;
    bool ok = ::fdatasync(w.fd) == 0;
    if (::close(w.fd) != 0) ok = false;
    w.fd = -1;
    // The file being replaced is held open, so the rename does not wait for
    // its blocks to be freed; that happens when it is closed, on its own
    // thread.
    int old_fd = ok ? ::open(path_.c_str(), O_RDONLY | O_CLOEXEC) : -1;
    if (!ok || ::rename(w.tmp.c_str(), path_.c_str()) != 0) {
        if (old_fd >= 0) ::close(old_fd);
        ::unlink(w.tmp.c_str());
        fail_write();
    }
    if (old_fd >= 0) {
        try {
            std::thread([old_fd] { ::close(old_fd); }).detach();
        } catch (const std::system_error&) {
            ::close(old_fd);  // no thread to be had: the window waits instead
        }
    }
    m.stamp = stamp_of(path_);
    m.written_version = w.version;
    m.staging_block = Block();
    last_write_ = std::chrono::steady_clock::now();
}

void IniFile::abandon_pending_write() {
    PendingWrite& w = impl_->pending;
    if (w.fd < 0) return;
    ::close(w.fd);
    ::unlink(w.tmp.c_str());
    w.fd = -1;
}

void IniFile::fail_write() {
    abandon_pending_write();
    // The copy in memory goes back to what the file holds.
    refresh_from_disk();
    // The path is file-system text (UTF-8); the message is shown as Windows-1251.
    throw EIniFileException("Unable to write to " + utf8_to_cp1251(path_));
}

void IniFile::write_file() {
    begin_write();
    Impl& m = *impl_;
    while (!m.write_done())
        if (!m.write_some(size_t{4} << 20)) fail_write();
    finish_write();
}

}  // namespace litomer
