#include "base/IniFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <unordered_map>

#include "base/KeyList.h"
#include "text/Text.h"

namespace litomer {

namespace {

constexpr uint32_t kNoEq = UINT32_MAX;
constexpr uint32_t kNoSection = UINT32_MAX;

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trim_blanks(std::string_view s) {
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
// arena; a CR LF follows it there, so lines that follow each other in storage
// are written with one copy.
struct Line {
    const char* p;
    uint32_t len;
    uint32_t eq;       // position of the first '=' of an entry line, kNoEq otherwise
    uint32_t section;  // owning section, kNoSection before the first header

    std::string_view text() const { return {p, len}; }
    bool is_entry() const { return eq != kNoEq; }
    std::string_view key() const { return trim_blanks(text().substr(0, eq)); }
    std::string_view value() const { return trim_blanks(text().substr(eq + 1)); }
};

// The bytes of the file as last read, left uninitialised before the read.
struct Buffer {
    std::unique_ptr<char[]> bytes;
    size_t length = 0;
    const char* data() const { return bytes.get(); }
    char* data() { return bytes.get(); }
    size_t size() const { return length; }
    void clear() {
        bytes.reset();
        length = 0;
    }
};

struct Section {
    std::string name;
    uint32_t header;              // line id of the "[name]" line
    std::vector<uint32_t> lines;  // line ids after the header, in file order
    uint32_t entry_count = 0;
    // Still as read: its lines follow each other in the file buffer, each
    // ended by CR LF, so it is written back with one copy.
    bool pristine = false;
};

struct IniFile::Impl {
    bool loaded = false;
    FileStamp stamp;
    Buffer buffer;                               // the file as last read
    std::vector<std::unique_ptr<char[]>> arena;  // text of lines written since
    size_t arena_used = 0, arena_size = 0;
    std::vector<Line> lines;
    std::vector<uint32_t> preamble;  // line ids before the first section
    std::vector<Section> sections;
    std::unordered_map<std::string, uint32_t, NameHash, NameEq> section_index;
    std::vector<uint64_t> key_slots;  // open addressing, 0 = empty; see probe()
    size_t key_count = 0;
    bool dirty = false;

    void clear() {
        buffer.clear();
        arena.clear();
        arena_used = arena_size = 0;
        lines.clear();
        preamble.clear();
        sections.clear();
        section_index.clear();
        key_slots.assign(1024, 0);
        key_count = 0;
        dirty = false;
    }

    // Copies text plus CR LF into the arena and returns where the text starts.
    const char* store(std::string_view text) {
        size_t need = text.size() + 2;
        if (arena_used + need > arena_size) {
            size_t size = std::max<size_t>(need, 1 << 20);
            arena.push_back(std::make_unique<char[]>(size));
            arena_size = size;
            arena_used = 0;
        }
        char* dst = arena.back().get() + arena_used;
        std::memcpy(dst, text.data(), text.size());
        dst[text.size()] = '\r';
        dst[text.size() + 1] = '\n';
        arena_used += need;
        return dst;
    }

    // Entries are hashed by key alone, so the entries of one key in all
    // sections share a probe chain. A slot holds the line id + 1 in its low
    // half and the hash's high half, so a probe reads a line only when the
    // hashes agree.
    static uint64_t slot_hash(std::string_view key) {
        uint64_t h = hash_upper(key);
        return h ^ (h >> 29);
    }
    static uint64_t fingerprint(uint64_t h) { return h & 0xFFFFFFFF00000000ULL; }

    template <class Visit>
    void probe(std::string_view key, Visit&& visit) const {
        uint64_t h = slot_hash(key), fp = fingerprint(h);
        size_t mask = key_slots.size() - 1;
        for (size_t i = h & mask;; i = (i + 1) & mask) {
            uint64_t v = key_slots[i];
            if (v == 0) return;
            if ((v & 0xFFFFFFFF00000000ULL) != fp) continue;
            uint32_t id = static_cast<uint32_t>(v) - 1;
            if (equal_upper(lines[id].key(), key) && visit(id)) return;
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
            auto it = section_index.find(sec.name);
            if (it == section_index.end() || it->second != l.section) return false;
            if (found < max) hits[found] = IniFile::KeyHit{&sec.name, l.value()};
            ++found;
            return false;
        });
        return found;
    }

    void place(uint64_t slot, uint64_t h) {
        size_t mask = key_slots.size() - 1;
        size_t i = h & mask;
        while (key_slots[i] != 0) i = (i + 1) & mask;
        key_slots[i] = slot;
    }

    void grow_keys() {
        std::vector<uint64_t> old;
        old.swap(key_slots);
        key_slots.assign(old.size() * 2, 0);
        for (uint64_t v : old)
            if (v != 0) place(v, slot_hash(lines[static_cast<uint32_t>(v) - 1].key()));
    }

    // Indexes an entry line unless its section already has that key (the
    // first one wins, as a reader of the file would find it).
    void index_key(uint32_t id) {
        if ((key_count + 1) * 4 > key_slots.size() * 3) grow_keys();
        const Line& l = lines[id];
        std::string_view key = l.key();
        bool present = false;
        probe(key, [&](uint32_t other) { return present = lines[other].section == l.section; });
        if (present) return;
        uint64_t h = slot_hash(key);
        place(fingerprint(h) | (id + 1), h);
        ++key_count;
    }

    // Indexes every entry of a freshly read file. The table is far larger
    // than the caches, so the home slots of a group of keys are fetched
    // ahead while their hashes are computed.
    void index_all() {
        constexpr size_t kGroup = 16;
        uint32_t ids[kGroup];
        size_t n = 0;
        auto flush = [&]() {
            for (size_t k = 0; k < n; ++k) index_key(ids[k]);
            n = 0;
        };
        size_t mask = key_slots.size() - 1;
        for (uint32_t id = 0; id < lines.size(); ++id) {
            const Line& l = lines[id];
            if (!l.is_entry() || l.section == kNoSection) continue;
            __builtin_prefetch(&key_slots[slot_hash(l.key()) & mask]);
            ids[n++] = id;
            if (n == kGroup) {
                flush();
                mask = key_slots.size() - 1;
            }
        }
        flush();
    }

    uint32_t add_line(const char* p, uint32_t len, uint32_t section) {
        Line l{p, len, kNoEq, section};
        if (section != kNoSection) {
            std::string_view t(p, len);
            size_t first = 0;
            while (first < t.size() && is_blank(t[first])) ++first;
            if (first < t.size() && t[first] != ';') {
                size_t eq = t.find('=');
                if (eq != std::string_view::npos) l.eq = static_cast<uint32_t>(eq);
            }
        }
        lines.push_back(l);
        return static_cast<uint32_t>(lines.size() - 1);
    }

    uint32_t add_section(std::string name, const char* header_p, uint32_t header_len) {
        uint32_t idx = static_cast<uint32_t>(sections.size());
        uint32_t header = add_line(header_p, header_len, kNoSection);
        lines[header].section = idx;
        sections.push_back(Section{name, header, {}, 0});
        section_index.emplace(std::move(name), idx);
        return idx;
    }

    void parse(Buffer data) {
        clear();
        buffer = std::move(data);
        // Size the tables once: about one entry a line.
        size_t estimate = 0;
        for (const char* q = buffer.data(); (q = static_cast<const char*>(std::memchr(
                                                 q, '\n', buffer.data() + buffer.size() - q)));
             ++q)
            ++estimate;
        lines.reserve(estimate + 16);
        size_t slots = 1024;
        while (slots * 3 < estimate * 4) slots *= 2;
        key_slots.assign(slots, 0);
        const char* p = buffer.data();
        const char* end = p + buffer.size();
        uint32_t current = kNoSection;
        while (p < end) {
            const char* e = p;
            while (e < end && *e != '\r' && *e != '\n') ++e;
            uint32_t len = static_cast<uint32_t>(e - p);
            const bool crlf = e + 1 < end && e[0] == '\r' && e[1] == '\n';
            std::string_view t(p, len);
            size_t first = 0;
            while (first < t.size() && is_blank(t[first])) ++first;
            if (first < t.size() && t[first] == '[') {
                size_t close = t.find(']', first + 1);
                std::string_view name = t.substr(
                    first + 1, (close == std::string_view::npos ? t.size() : close) - first - 1);
                current = add_section(std::string(trim_blanks(name)), p, len);
                sections[current].pristine = crlf;
            } else {
                uint32_t id = add_line(p, len, current);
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
        index_all();
        loaded = true;
    }
};

IniFile::IniFile(std::string path) : path_(std::move(path)), impl_(std::make_unique<Impl>()) {
    impl_->clear();
}

IniFile::~IniFile() = default;

void IniFile::ensure_loaded() {
    refresh();
}

void IniFile::refresh_from_disk() {
    FileStamp st = stamp_of(path_);
    Buffer data;
    if (st.exists) {
        int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            struct stat s {};
            if (::fstat(fd, &s) == 0) {
                size_t size = static_cast<size_t>(s.st_size);
                data.bytes.reset(new char[size + 1]);
                size_t got = 0;
                while (got < size) {
                    ssize_t r = ::read(fd, data.data() + got, size - got);
                    if (r < 0 && errno == EINTR) continue;
                    if (r <= 0) break;
                    got += static_cast<size_t>(r);
                }
                data.length = got;
            }
            ::close(fd);
        }
    }
    impl_->parse(std::move(data));
    impl_->stamp = st;
    ++sections_generation_;
    ++load_generation_;
}

void IniFile::refresh() {
    if (!impl_->loaded) {
        refresh_from_disk();
        return;
    }
    // Pending batch changes win over an outside change: they are written next.
    if (impl_->dirty) return;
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
        if (l.is_entry()) list.emplace_back(l.key());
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
    std::string_view v = impl_->lines[id].value();
    if (v.empty()) return std::nullopt;
    return v;
}

void IniFile::peek_keys(std::string_view section, KeyList& out) const {
    auto it = impl_->section_index.find(section);
    if (it == impl_->section_index.end()) return;
    for (uint32_t id : impl_->sections[it->second].lines) {
        const Line& l = impl_->lines[id];
        if (l.is_entry()) out.push_back(l.key());
    }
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

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    ensure_loaded();
    Impl& m = *impl_;
    auto it = m.section_index.find(section);
    uint32_t sec;
    if (it == m.section_index.end()) {
        std::string header = "[" + std::string(section) + "]";
        const char* p = m.store(header);
        sec = m.add_section(std::string(section), p, static_cast<uint32_t>(header.size()));
        ++sections_generation_;
    } else {
        sec = it->second;
    }
    m.sections[sec].pristine = false;
    uint32_t id = m.find_key(sec, key);
    if (id != UINT32_MAX) {
        // A changed value stays on its line; the key keeps its spelling.
        std::string text = std::string(m.lines[id].key()) + "=" + std::string(value);
        Line& l = m.lines[id];
        l.p = m.store(text);
        l.len = static_cast<uint32_t>(text.size());
        l.eq = static_cast<uint32_t>(text.find('='));
    } else {
        std::string text = std::string(key) + "=" + std::string(value);
        const char* p = m.store(text);
        uint32_t nid = m.add_line(p, static_cast<uint32_t>(text.size()), sec);
        m.lines[nid].eq = static_cast<uint32_t>(key.size());
        // Behind the last non-blank line of the section, so trailing blank
        // lines a person left stay between sections.
        auto& ids = m.sections[sec].lines;
        size_t at = ids.size();
        while (at > 0 && trim_blanks(m.lines[ids[at - 1]].text()).empty()) --at;
        ids.insert(ids.begin() + static_cast<std::ptrdiff_t>(at), nid);
        ++m.sections[sec].entry_count;
        m.index_key(nid);
    }
    m.dirty = true;
    if (batch_depth_ == 0) write_file();
}

void IniFile::begin_batch() {
    ensure_loaded();
    ++batch_depth_;
}

void IniFile::checkpoint() {
    if (impl_->dirty) write_file();
}

void IniFile::end_batch() {
    if (batch_depth_ > 0) --batch_depth_;
    if (batch_depth_ == 0 && impl_->dirty) {
        write_file();
        // After bulk work most lines live in the arena, in no file order: read
        // the file just written, so that memory shrinks and later writes copy
        // whole sections again.
        if (impl_->arena.size() > 8) refresh_from_disk();
    }
}

void IniFile::write_file() {
    Impl& m = *impl_;
    auto fail = [&]() {
        // The copy in memory goes back to what the file holds.
        m.dirty = false;
        refresh_from_disk();
        throw EIniFileException("Unable to write to " + path_);
    };

    std::string tmp = path_ + ".XXXXXX";
    int fd = ::mkstemp(tmp.data());
    if (fd < 0) fail();

    mode_t mode;
    struct stat old {};
    if (::stat(path_.c_str(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }

    // Gather the lines in file order, joining runs that follow each other in
    // storage (each stored line is followed by its CR LF).
    std::vector<iovec> iov;
    iov.reserve(1024);
    bool ok = ::fchmod(fd, mode) == 0;
    auto flush = [&]() {
        size_t i = 0;
        while (ok && i < iov.size()) {
            int n = static_cast<int>(std::min<size_t>(iov.size() - i, IOV_MAX));
            ssize_t w = ::writev(fd, iov.data() + i, n);
            if (w < 0) {
                if (errno == EINTR) continue;
                ok = false;
                break;
            }
            // Advance past what was written (partial writes are rare).
            size_t left = static_cast<size_t>(w);
            while (left > 0 && i < iov.size()) {
                if (left >= iov[i].iov_len) {
                    left -= iov[i].iov_len;
                    ++i;
                } else {
                    iov[i].iov_base = static_cast<char*>(iov[i].iov_base) + left;
                    iov[i].iov_len -= left;
                    left = 0;
                }
            }
        }
        iov.clear();
    };
    static const char kCrLf[2] = {'\r', '\n'};
    // n bytes at p, then a CR LF unless crlf_included; joined to the bytes
    // before when they follow each other in storage.
    auto emit_bytes = [&](const char* p, size_t n, bool crlf_included) {
        if (!iov.empty()) {
            iovec& last = iov.back();
            if (last.iov_base != kCrLf &&
                static_cast<const char*>(last.iov_base) + last.iov_len == p) {
                last.iov_len += n;
                if (!crlf_included) iov.push_back({const_cast<char*>(kCrLf), 2});
                return;
            }
        }
        iov.push_back({const_cast<char*>(p), n});
        if (!crlf_included) iov.push_back({const_cast<char*>(kCrLf), 2});
        if (iov.size() >= 4096) flush();
    };
    const char* bb = m.buffer.data();
    const char* be = bb + m.buffer.size();
    auto emit = [&](const Line& l) {
        // The loaded buffer has CR LF after a line only where the file had it;
        // the arena always has it.
        bool in_buffer = l.p >= bb && l.p < be;
        bool crlf =
            !in_buffer || (l.p + l.len + 1 < be && l.p[l.len] == '\r' && l.p[l.len + 1] == '\n');
        emit_bytes(l.p, l.len + (crlf ? 2 : 0), crlf);
    };
    for (uint32_t id : m.preamble) emit(m.lines[id]);
    for (const Section& s : m.sections) {
        if (s.pristine) {
            const Line& first = m.lines[s.header];
            const Line& last = s.lines.empty() ? first : m.lines[s.lines.back()];
            emit_bytes(first.p, static_cast<size_t>(last.p + last.len + 2 - first.p), true);
            continue;
        }
        emit(m.lines[s.header]);
        for (uint32_t id : s.lines) emit(m.lines[id]);
    }
    flush();
    if (ok && ::fdatasync(fd) != 0) ok = false;
    if (::close(fd) != 0) ok = false;
    if (!ok || ::rename(tmp.c_str(), path_.c_str()) != 0) {
        ::unlink(tmp.c_str());
        fail();
    }
    m.stamp = stamp_of(path_);
    m.dirty = false;
}

}  // namespace litomer
