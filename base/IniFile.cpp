#include "base/IniFile.h"

#include <sched.h>
#include <algorithm>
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
#include "base/IniLines.h"
#include "base/IniLoader.h"
#include "base/IniWriter.h"
#include "base/KeyIndex.h"
#include "base/KeyList.h"
#include "base/LetterKey.h"
#include "text/Text.h"

namespace litomer {

using ini_line::trim_blanks;

namespace {
// The bytes a write gathers and writes at a time: about a millisecond of
// copying, and all the room the gathering takes beside the copy in memory
// (a larger step only adds to the peak memory of a bulk import's last write).
constexpr size_t kWriteStep = size_t{1} << 20;
}  // namespace

// A write of the file under way (see IniWriter).
struct PendingWrite {
    std::string target;    // the file replaced: the base, its links followed
    uint64_t version = 0;  // the change count when the write began
};

struct IniFile::Impl : IniLines {
    bool loaded = false;
    FileStamp stamp;
    uint64_t version = 0;          // counts changes made in memory
    uint64_t written_version = 0;  // the change count the file holds
    PendingWrite pending;
    IniWriter writer;
    std::string entry_text;       // room to make an entry's line in
    uint32_t last_value_end = 0;  // see IniFile::last_value_end

    FileSystem& fs;
    IniLoader loader{fs};
    FileCloser closer{fs};
    FileReplacer replacer{fs, closer};
    bool unreadable = false;
    std::string unreadable_reason;
    // The lock of the base's folder, held while lock_depth > 0, on the
    // folder of lock_target (the base, its links followed).
    FolderLock lock{fs};
    int lock_depth = 0;
    std::string lock_target;

    explicit Impl(FileSystem& f) : fs(f) {}

    bool dirty() const { return version != written_version; }

    // Forgets the copy in memory and any reading under way.
    void clear() {
        loader.stop();
        clear_lines();
        version = written_version = 0;
    }

    // Begins a reading of the file at path; load_some() does the work.
    // Raises ReadError when the file is there but cannot be read.
    void begin_load(const std::string& path) {
        clear();
        loaded = false;
        loader.begin(*this, path);
    }

    // Does the next step of a reading under way, or with all every step at
    // once (see IniLoader::finish); true when the copy in memory is
    // complete. Raises ReadError as begin_load.
    bool load_some(const std::string& path, bool all) {
        if (!loader.active()) return true;
        if (all)
            loader.finish(*this, path);
        else if (!loader.step(*this, path))
            return false;
        loaded = true;
        stamp = loader.stamp();
        return true;
    }

    bool write_some(size_t budget) { return writer.write_some(*this, replacer, budget); }
    bool write_done() const { return writer.done(*this); }
};

IniFile::IniFile(std::string path) : IniFile(std::move(path), FileSystem::real()) {}

IniFile::IniFile(std::string path, FileSystem& fs)
    : path_(std::move(path)), impl_(std::make_unique<Impl>(fs)) {
    lock_wait_ = FolderLock::kWriteWait;
    impl_->clear();
}

FileSystem& IniFile::file_system() const {
    return impl_->fs;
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
    try {
        m.begin_load(path_);
    } catch (const ReadError& e) {
        fail_read(e.what());
    }
    ++sections_generation_;
    ++load_generation_;
}

bool IniFile::load_step() {
    return advance_load(false);
}

bool IniFile::index_step() {
    if (impl_->loader.active()) return true;
    // About a millisecond of work a step.
    return impl_->build_next_key_part_some(1u << 16);
}

namespace {

// The processors this program may run on, at most four: an index of a
// million keys is built in a few tens of milliseconds, and more threads
// than that gain little (they wait on each other's fresh pages).
size_t index_threads() {
    constexpr int kMost = 4;
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (::sched_getaffinity(0, sizeof allowed, &allowed) != 0) return 2;
    return static_cast<size_t>(std::clamp(CPU_COUNT(&allowed), 1, kMost));
}

}  // namespace

void IniFile::index_all() {
    ensure_loaded();
    impl_->build_all_key_parts_in_parallel(index_threads());
}

void IniFile::index_lengths(const std::vector<int>& lengths) {
    std::vector<uint8_t> classes;
    for (const int length : lengths) {
        LITOMER_CHECK(length >= 0, "index_lengths: a negative key length");
        classes.push_back(IniLines::key_class(static_cast<size_t>(length)));
    }
    ensure_loaded();
    impl_->build_key_parts_in_parallel(classes, index_threads());
}

bool IniFile::advance_load(bool all) {
    Impl& m = *impl_;
    if (!m.loader.active()) return true;
    try {
        if (!m.load_some(path_, all)) return false;
    } catch (const ReadError& e) {
        fail_read(e.what());
    }
    ++sections_generation_;
    ++load_generation_;
    // The tables of the copy read before (and of bulk work on it) were freed
    // when this reading began: what of them the allocator kept goes back.
    give_back_freed_memory();
    return true;
}

void IniFile::finish_loading() {
    advance_load(true);
}

void IniFile::refresh() {
    Impl& m = *impl_;
    finish_loading();
    if (m.unreadable) return;
    if (!m.loaded) {
        refresh_from_disk();
        return;
    }
    // Changes not yet written stay; their owner sees the outside change
    // when it writes them (see changed_on_disk).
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

IniFile::WriteLock::WriteLock(IniFile& ini) : ini_(ini) {
    ini_.lock_folder();
}

IniFile::WriteLock::~WriteLock() {
    ini_.unlock_folder();
}

void IniFile::lock_folder() {
    Impl& m = *impl_;
    if (m.lock_depth > 0) {
        ++m.lock_depth;
        return;
    }
    finish_loading();
    if (m.unreadable) raise_unreadable();
    if (!follow_links(m.fs, path_, m.lock_target)) fail_write(errno);
    m.fs.reached(FileSystem::Moment::kLocking);
    if (!m.lock.acquire(m.lock_target, lock_wait_)) fail_write(errno);
    m.lock_depth = 1;
    // Temporary files that killed writers left behind; only those that no
    // live writer holds.
    FileReplacer::remove_stale(m.fs, m.lock_target, m.lock);
}

void IniFile::unlock_folder() {
    Impl& m = *impl_;
    LITOMER_CHECK(m.lock_depth > 0, "the folder's lock released but not held");
    if (--m.lock_depth == 0) m.lock.release();
}

bool IniFile::changed_on_disk() {
    Impl& m = *impl_;
    finish_loading();
    if (m.unreadable) return false;
    const bool changed = !m.loaded || FileStamp::at(m.fs, path_.c_str()) != m.stamp;
    m.fs.reached(FileSystem::Moment::kFreshnessChecked);
    return changed;
}

void IniFile::reread() {
    finish_loading();
    refresh_from_disk();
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
    for (uint32_t i = 0; i < impl_->section_count(); ++i) list.push_back(impl_->section(i).name);
}

void IniFile::ReadSection(std::string_view section, std::vector<std::string>& list) {
    ensure_loaded();
    list.clear();
    const uint32_t sec = impl_->find_section(section);
    if (sec == kNoSection) return;
    for (uint32_t id : impl_->section(sec).lines) {
        const Line& l = impl_->line(id);
        if (l.is_entry()) list.emplace_back(impl_->key(l));
    }
}

size_t IniFile::peek_section_count() const {
    LITOMER_CHECK(!impl_->loader.active(), "peek_* used while the base is being read");
    return impl_->section_count();
}

const std::string& IniFile::peek_section_name(size_t i) const {
    LITOMER_CHECK(!impl_->loader.active(), "peek_* used while the base is being read");
    return impl_->section(static_cast<uint32_t>(i)).name;
}

std::optional<std::string_view> IniFile::peek_value(std::string_view section,
                                                    std::string_view key) const {
    LITOMER_CHECK(!impl_->loader.active(), "peek_* used while the base is being read");
    const uint32_t sec = impl_->find_section(section);
    if (sec == kNoSection) return std::nullopt;
    uint32_t id = impl_->find_key(sec, key);
    if (id == UINT32_MAX) return std::nullopt;
    std::string_view v = impl_->value(impl_->line(id));
    if (v.empty()) return std::nullopt;
    return v;
}

void IniFile::peek_keys(std::string_view section, KeyList& out) const {
    const uint32_t sec = impl_->find_section(section);
    if (sec != kNoSection) peek_keys_at(sec, out);
}

void IniFile::peek_keys_at(size_t section, KeyList& out) const {
    LITOMER_CHECK(!impl_->loader.active(), "peek_* used while the base is being read");
    if (out.ini_ != this || out.generation_ != load_generation_) {
        out.clear();
        out.ini_ = this;
        out.generation_ = load_generation_;
    }
    // The list's lines must have their masks before a walk reads them: the
    // masks never go while the lines stay (see KeyList::masks_by_line).
    impl_->complete_letter_masks();
    LITOMER_CHECK(impl_->masked_lines() == impl_->line_count(), "a line left without its mask");
    const Section& sec = impl_->section(static_cast<uint32_t>(section));
    if (sec.lines.in_order() && sec.entry_count == sec.lines.size()) {
        // Every line is an entry, and the lines follow the header: one run.
        out.add_lines(sec.header + 1, sec.lines.size());
        return;
    }
    for (uint32_t id : sec.lines)
        if (impl_->line(id).is_entry()) out.add_line(id);
}

bool IniFile::peek_section_reachable(size_t section) const {
    return impl_->section(static_cast<uint32_t>(section)).first_of_name;
}

std::string_view IniFile::peek_key_of(uint32_t line) const {
    return impl_->key(impl_->line(line));
}

void IniFile::fetch_ahead(uint32_t line, bool text) const {
    const Line& l = impl_->line(line);
    if (text)
        __builtin_prefetch(impl_->at(l.off));
    else
        __builtin_prefetch(&l);
}

bool IniFile::peek_entry_of(uint32_t line, std::string_view& value,
                            const std::string*& section) const {
    const Line& l = impl_->line(line);
    impl_->build_key_part(impl_->key_class_of(line));  // which marks the shared keys
    if (l.size_and_kind & Line::kShared) return false;
    const Section& sec = impl_->section(impl_->section_of(line));
    if (!sec.first_of_name) return false;
    value = impl_->value(l);
    section = &sec.name;
    return true;
}

bool IniFile::peek_entry_of_length(uint32_t line, size_t length, std::string_view& key,
                                   std::string_view& value) const {
    if (length == 0 || !impl_->indexed(IniLines::key_class(length))) return false;
    const Line& l = impl_->line(line);
    if ((l.size_and_kind & Line::kShared) || !l.is_entry()) return false;
    const std::string_view t = impl_->text(l);
    // The key is the text before the '=' right after length characters,
    // when none of them is a blank or a '=' (only then is it the first).
    if (t.size() <= length || t[length] != '=') return false;
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
    if (blank(t.front()) || blank(t[length - 1])) return false;
    // Keys are short: a plain loop, not a call.
    for (size_t i = 0; i < length; ++i)
        if (t[i] == '=') return false;
    // Every section is the first of its name but in a file that repeats one.
    if (impl_->has_hidden_sections() && !impl_->section(impl_->section_of(line)).first_of_name)
        return false;
    key = t.substr(0, length);
    value = trim_blanks(t.substr(length + 1));
    return true;
}

void IniFile::fetch_section_ahead(size_t section) const {
    const Section& sec = impl_->section(static_cast<uint32_t>(section));
    __builtin_prefetch(&sec);
    __builtin_prefetch(reinterpret_cast<const char*>(&sec) + sizeof(Section) - 1);
}

void IniFile::index_key_length(size_t length) {
    LITOMER_CHECK(!impl_->loader.active(), "index_key_length used while the base is being read");
    impl_->build_key_part(IniLines::key_class(length));
}

std::string_view KeyList::operator[](size_t i) const {
    return current() ? ini_->peek_key_of(line(i)) : std::string_view();
}

size_t KeyList::run_of(size_t i) const {
    LITOMER_CHECK(i < size_, "a place past the end of a key list");
    size_t r = hint_ < runs_.size() ? hint_ : 0;
    if (i >= runs_[r].start && i < run_end(r)) return r;
    if (r + 1 < runs_.size() && i >= runs_[r + 1].start && i < run_end(r + 1)) return hint_ = r + 1;
    if (r > 0 && i >= runs_[r - 1].start && i < runs_[r].start) return hint_ = r - 1;
    // The last run that starts at or before i.
    const auto after = std::upper_bound(runs_.begin(), runs_.end(), i,
                                        [](size_t at, const Run& run) { return at < run.start; });
    return hint_ = static_cast<size_t>(after - runs_.begin()) - 1;
}

const uint32_t* KeyList::masks_by_line() const {
    LITOMER_CHECK(current(), "the letter masks of a key list whose base was read again");
    return ini_->impl_->letter_masks();
}

size_t IniFile::peek_key_everywhere(std::string_view key, KeyHit* hits, size_t max) const {
    LITOMER_CHECK(!impl_->loader.active(), "peek_* used while the base is being read");
    return impl_->find_key_everywhere(key, hits, max);
}

size_t IniFile::peek_key_count(std::string_view section) const {
    LITOMER_CHECK(!impl_->loader.active(), "peek_* used while the base is being read");
    const uint32_t sec = impl_->find_section(section);
    return sec == kNoSection ? 0 : impl_->section(sec).entry_count;
}

void IniFile::prefetch_key(std::string_view key) const {
    if (!impl_->loader.active()) impl_->prefetch_key(key);
}

size_t IniFile::peek_key_count_at(size_t section) const {
    LITOMER_CHECK(!impl_->loader.active(), "peek_* used while the base is being read");
    return impl_->section(static_cast<uint32_t>(section)).entry_count;
}

size_t IniFile::line_count() {
    ensure_loaded();
    return impl_->line_count();
}

void IniFile::reserve(size_t entries) {
    ensure_loaded();
    impl_->reserve(entries);
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    if (batch_depth_ > 0) {
        // The copy as it is: the batch's owner handles other writers when
        // it writes (see changed_on_disk).
        finish_loading();
        write_entry(section, key, value);
        return;
    }
    ensure_loaded();
    // Read again under the lock if the file changed, then written: no other
    // writer's change can fall in between.
    WriteLock lock(*this);
    refresh();
    impl_->fs.reached(FileSystem::Moment::kFreshnessChecked);
    write_entry(section, key, value);
}

void IniFile::write_entry(std::string_view section, std::string_view key, std::string_view value) {
    LITOMER_CHECK(ini_line::header_reads_back(section) && ini_line::entry_reads_back(key, value),
                  "WriteString: the entry would not read back as written");
    Impl& m = *impl_;
    if (m.unreadable) raise_unreadable();
    if (!m.room_for(section.size() + key.size() + value.size() + 8)) fail_write(EFBIG);
    uint32_t sec = m.find_section(section);
    if (sec == kNoSection) {
        std::string header = "[" + std::string(section) + "]";
        uint32_t off = m.store(header);
        sec = m.add_section(std::string(section), off, static_cast<uint32_t>(header.size()));
        ++sections_generation_;
    }
    uint32_t id = m.find_key(sec, key);
    if (id == UINT32_MAX) {
        append_entry(sec, key, value);
        return;
    }
    // Writing the value a key already has changes nothing.
    if (m.value(m.line(id)) == value) return;
    // A changed value stays on its line; the key keeps its spelling.
    m.set_entry_text(id, std::string(m.key(m.line(id))) + "=" + std::string(value));
    m.last_value_end = m.line(id).off + m.line(id).len();
    ++m.version;
    if (batch_depth_ == 0) write_file();
}

void IniFile::append_entry_at(size_t section, std::string_view key, std::string_view value) {
    LITOMER_CHECK(batch_depth_ > 0, "append_entry_at outside a batch");
    LITOMER_CHECK(!impl_->loader.active(), "append_entry_at while the base is being read");
    LITOMER_CHECK(section < impl_->section_count() &&
                      impl_->section(static_cast<uint32_t>(section)).first_of_name,
                  "append_entry_at: no such section, or one no lookup reaches");
    LITOMER_CHECK(ini_line::entry_reads_back(key, value),
                  "append_entry_at: the entry would not read back as written");
    Impl& m = *impl_;
    if (m.unreadable) raise_unreadable();
    if (!m.room_for(key.size() + value.size() + 8)) fail_write(EFBIG);
    const auto sec = static_cast<uint32_t>(section);
    LITOMER_CHECK(m.find_key(sec, key) == UINT32_MAX, "append_entry_at: the key is there already");
    append_entry(sec, key, value);
}

void IniFile::append_entry(uint32_t sec, std::string_view key, std::string_view value) {
    Impl& m = *impl_;
    // "key=value" made in a buffer kept from entry to entry.
    std::string& text = m.entry_text;
    text.assign(key).append(1, '=').append(value);
    const uint32_t id = m.append_line(sec, text);
    m.last_value_end = m.line(id).off + m.line(id).len();
    ++m.version;
    if (batch_depth_ == 0) write_file();
}

void IniFile::add_drop_watch(DropWatch& watch) {
    impl_->add_drop_watch(watch);
}

void IniFile::remove_drop_watch(DropWatch& watch) {
    impl_->remove_drop_watch(watch);
}

uint32_t IniFile::last_value_end() const {
    return impl_->last_value_end;
}

std::string_view IniFile::peek_rest_of_line(uint32_t place) const {
    // Every text a write puts in memory is followed there by a CR.
    const char* p = impl_->at(place);
    size_t n = 0;
    while (p[n] != '\r') {
        ++n;
        LITOMER_CHECK(n <= kMaxLine, "peek_rest_of_line: no line ends after the place");
    }
    return {p, n};
}

void IniFile::begin_batch() {
    ensure_loaded();
    ++batch_depth_;
}

void IniFile::checkpoint() {
    if (impl_->dirty()) write_file();
}

bool IniFile::write_step(std::chrono::milliseconds every) {
    Impl& m = *impl_;
    if (!m.replacer.active()) {
        if (!m.dirty()) return false;
        // This runs once per word of an import: the clock is read once in
        // 64 calls (a write then begins at most 63 words late).
        if (every.count() > 0 && (++clock_skips_ & 63) != 0) return false;
        if (std::chrono::steady_clock::now() - last_write_ < every) return false;
        begin_write();
    }
    if (!m.write_some(kWriteStep)) fail_write(errno);
    return m.write_done();
}

bool IniFile::write_under_way() const {
    return impl_->replacer.active();
}

void IniFile::checkpoint_step(std::chrono::milliseconds every) {
    if (!write_step(every)) return;
    WriteLock lock(*this);
    commit_write();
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
    if (impl_->arena_bytes() > (size_t{8} << 20)) begin_reload();
}

bool IniFile::clean() const {
    return !impl_->dirty();
}

// Begins a write of the copy in memory as it is now: a new version of the
// file, in the folder of the base's final target.
void IniFile::begin_write() {
    Impl& m = *impl_;
    abandon_pending_write();
    WriteLock lock(*this);
    m.pending.target = m.lock_target;
    if (!m.replacer.begin(m.pending.target, m.lock)) fail_write(errno);
    m.writer.start();
    m.pending.version = m.version;
}

void IniFile::write_rest() {
    Impl& m = *impl_;
    while (!m.write_done())
        if (!m.write_some(kWriteStep)) fail_write(errno);
}

void IniFile::commit_write() {
    Impl& m = *impl_;
    LITOMER_CHECK(m.lock_depth > 0, "commit_write without the folder's lock");
    LITOMER_CHECK(m.replacer.active() && m.write_done(), "commit_write without a complete write");
    m.fs.reached(FileSystem::Moment::kBeforeRename);
    if (!m.replacer.commit(m.lock)) fail_write(errno);
    m.stamp = FileStamp::at(m.fs, path_.c_str());
    m.written_version = m.pending.version;
    m.writer.release();
    last_write_ = std::chrono::steady_clock::now();
}

void IniFile::abandon_pending_write() {
    impl_->replacer.abandon();
}

void IniFile::fail_write(int error) {
    abandon_pending_write();
    // The copy in memory goes back to what the file holds.
    try {
        refresh_from_disk();
    } catch (const EIniFileException&) {
        // Now unreadable: the write's own error is the one to show.
    }
    // The path is file-system text (UTF-8); the message is shown as Windows-1251.
    std::string message = "Unable to write to " + utf8_to_cp1251(path_);
    if (error == EWOULDBLOCK)
        throw EIniFileException(message +
                                ": the word base is busy (another program holds the lock of its "
                                "folder); try again later");
    if (error == EFBIG) throw EIniFileException(message + ": " + std::strerror(EFBIG));
    throw EIniFileException(message, error ? std::strerror(error) : "");
}

void IniFile::write_file() {
    WriteLock lock(*this);
    begin_write();
    write_rest();
    commit_write();
}

}  // namespace litomer
