// The word base file: an INI file held in memory with hash indexes.
//
// The file is kept as its lines: section headers, entries (key=value) and any
// other line a person typed (blank lines, comments), each kept as it was and
// written back in place. Section and key names match without regard to case
// (Windows-1251 rules). Lookups are hash probes.
//
// Freshness: the public Read*/Write* calls first make sure the copy in memory
// is the file on disk (re-read when its stamp: device, inode, size,
// modification or change time differs from what was last read or written).
// The peek_* calls skip that check; a caller that uses them calls refresh()
// once before a run of them.
//
// Reading: a file that is there but cannot be read whole (no permission, a
// read error, not a regular file, too large for the base's 32-bit offsets)
// raises EIniFileException "Unable to read <path>: <reason>" from the call
// that first reads it. The object is then unreadable for the rest of its
// life: reads give an empty base and every write raises that same error, so
// nothing ever writes over the file. A missing file reads as an empty base.
//
// Writing: outside a batch, every WriteString is in the file when it returns.
// The file is replaced atomically (see FileReplacer: temporary file in the
// same folder, flushed, renamed over the base, the folder flushed,
// permissions kept; a base that is a symbolic link is written through to its
// target). A write that fails raises EIniFileException "Unable to write to
// <path>", leaves the file as it was and reads it again, so the copy in memory
// equals the file (changes not yet written are dropped). Inside a batch
// (begin_batch .. end_batch), writes change memory only and reach the file at
// checkpoints and end_batch().
//
// Other writers: every replacement holds the lock of the base's folder (see
// FileReplacer), taken through a WriteLock. It is waited for at most
// lock_wait(); then the write raises EIniFileException "Unable to write to
// <path>: the word base is busy ..."; reading never waits for it. A single
// WriteString takes the lock, reads the file again if it changed, and writes,
// all under that one lock, so no other writer's change is lost. A batch is
// written as this copy holds it: a caller that shares the base with other
// writers takes a WriteLock, asks changed_on_disk(), and when it did change
// rereads and makes its changes again before it writes (see WordBase).
// Temporary files that killed writers left are removed whenever the lock is
// taken.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/KeyHit.h"
#include "base/LinesDropWatch.h"

namespace litomer {

class FileSystem;
class KeyList;

class IniFile {
  public:
    // Records the path; the file is neither read nor created here. fs is the
    // way to the files (the system's own by default); it must outlive this.
    explicit IniFile(std::string path);
    IniFile(std::string path, FileSystem& fs);
    ~IniFile();
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    const std::string& path() const { return path_; }
    // The way to the files given at construction.
    FileSystem& file_system() const;

    // How long a write waits for the lock of the base's folder before it
    // fails with "the word base is busy" (FolderLock::kWriteWait unless set).
    std::chrono::milliseconds lock_wait() const { return lock_wait_; }
    void set_lock_wait(std::chrono::milliseconds wait) { lock_wait_ = wait; }

    // The value of key in section, or def when the section, the key or the
    // value is missing (an empty value reads as missing).
    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view def = {});
    // Replaces the value of an existing key on its line, else appends the entry
    // at the end of its section, else appends the section at the end of the
    // file; a missing file is created. Raises EIniFileException on failure.
    // section, key and value must read back as written: no line break in
    // any; no "]" in the section; no "=" in the key, whose first non-blank
    // character is no "[" or ";"; no blanks at the ends of the section or
    // the value. std::logic_error otherwise (see ini_line). Outside a batch
    // the folder's lock is taken and the file read again if it changed
    // before the entry is written; inside one, the copy in memory is
    // changed as it is, with no freshness check.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    // Inside a batch: appends the entry key=value to the section at that
    // place in the file's section list (one that lookups by its name reach),
    // which holds no entry of key; as WriteString would. Raises as
    // WriteString.
    void append_entry_at(size_t section, std::string_view key, std::string_view value);
    // Empties list, then adds every section name in file order.
    void ReadSections(std::vector<std::string>& list);
    // Empties list, then adds every key of the section in file order; a missing
    // section gives an empty list.
    void ReadSection(std::string_view section, std::vector<std::string>& list);

    // Re-reads the file if it changed on disk since it was last read or written.
    void refresh();

    // Fast paths without the freshness check. None may be used while a
    // reading begun by end_batch is under way (see load_step).
    size_t peek_section_count() const;
    const std::string& peek_section_name(size_t i) const;
    // The value of key in section; nullopt when missing or empty. The view
    // stays valid until the next write or re-read.
    std::optional<std::string_view> peek_value(std::string_view section,
                                               std::string_view key) const;
    // Appends the keys of the section, in file order, to out.
    void peek_keys(std::string_view section, KeyList& out) const;
    // The key on a line that peek_keys gave (valid while the file is not
    // read again).
    std::string_view peek_key_of(uint32_t line) const;

    // As peek_keys, for the section at that place in the file's section list.
    void peek_keys_at(size_t section, KeyList& out) const;
    // False for a section that a lookup by its name does not reach (a second
    // section of the same name).
    bool peek_section_reachable(size_t section) const;
    // The value on such a line and its section's name, when the line is the
    // only one of its key in the base and lookups by its section's name
    // reach it; false otherwise (then look the key up).
    bool peek_entry_of(uint32_t line, std::string_view& value, const std::string*& section) const;
    // As peek_entry_of, with the key too, for a line whose key has length
    // characters and no blank at either end (the lines a search of that key
    // length reads), building nothing: false for any other line, and while
    // the keys of that length are not indexed (whether a key stands in
    // another section is not known then). The key's end is not looked for:
    // it is where the key must end. Changes nothing.
    bool peek_entry_of_length(uint32_t line, size_t length, std::string_view& key,
                              std::string_view& value) const;
    // Asks for the record of the section at that place in the file's section
    // list to be fetched from memory ahead of a peek_keys_at of it.
    void fetch_section_ahead(size_t section) const;
    // Indexes the keys of that length unless they are indexed (what
    // peek_entry_of_length needs to answer for them).
    void index_key_length(size_t length);
    // Every entry whose key is key, in any section (for sections listed twice,
    // only the first of that name). Fills up to max hits and returns how many
    // there are. An entry with an empty value is reported with an empty value.
    using KeyHit = litomer::KeyHit;
    size_t peek_key_everywhere(std::string_view key, KeyHit* hits, size_t max) const;
    // The number of keys of the section (0 when missing).
    size_t peek_key_count(std::string_view section) const;
    // Asks for the place of key in the index of keys to be fetched from
    // memory ahead of a lookup (no effect while the base is being read).
    void prefetch_key(std::string_view key) const;
    // The same for the section at that place in the file's section list.
    size_t peek_key_count_at(size_t section) const;
    // Number of lines the file holds, counted as a text reader would (a final
    // line break starts no further line; empty lines count).
    size_t line_count();
    // Increases whenever the list of sections changes (added, or re-read).
    uint64_t sections_generation() const { return sections_generation_; }
    // Increases whenever the file is (re-)read: everything known of it may differ.
    uint64_t load_generation() const { return load_generation_; }

    // Room for that many more entries, so bulk work does not grow the tables
    // step by step.
    void reserve(size_t entries);

    // Write batches: nested calls are counted; only the outermost end writes.
    void begin_batch();
    // Writes pending changes to the file (inside a batch), as this copy holds
    // them; no-op when clean.
    void checkpoint();
    // A checkpoint spread over many calls, for bulk work that keeps the window
    // responsive: when changes wait and the last write is at least `every`
    // old, a write begins; each call writes the next MiB or so of sections, as
    // they are then; the call that writes the last section replaces the file.
    // The file then holds every change made before the write began; changes
    // made meanwhile reach the file with the next checkpoint at the latest.
    // The file is replaced under the lock as this copy holds it.
    void checkpoint_step(std::chrono::milliseconds every);
    // Ends a batch; the outermost end writes what is pending. After bulk
    // work (more than a few MiB of new lines) it also begins reading the
    // file again, so that later writes are quick again: see load_step.
    void end_batch();
    // Advances a reading of the file under way by a few MiB, so a caller
    // can keep a window answering in between; true when none is left. Any
    // Read*/Write* call or refresh() completes the reading first; until
    // then the peek_* calls must not be used.
    bool load_step();
    // A small step (about a millisecond) of indexing the keys of the
    // lengths no lookup has needed yet (keys are indexed a length at a
    // time, when first looked up), for a caller with idle time: a later
    // search over every length then finds them indexed. True while work is
    // left; nothing is done (and true returned) while a reading of the file
    // is under way.
    bool index_step();
    // Indexes every key length not indexed yet, now, on up to four threads
    // (as many as there are processors) when there are many keys: for a
    // program about to search every length.
    void index_all();
    // The same for the keys of those lengths only (each at least 0): for a
    // program about to search them.
    void index_lengths(const std::vector<int>& lengths);
    // True when the file holds every change made in memory.
    bool clean() const;
    // True once the file turned out unreadable (see Reading above).
    bool unreadable() const;

    // Holds the lock of the base's folder while it lives, so that what a
    // caller reads, decides and writes meanwhile is not crossed by another
    // writer. Nested locks of one IniFile share the one flock. Raises as a
    // failed write: the unreadable error, or EIniFileException "Unable to
    // write to <path>..." (busy after lock_wait(), or the system's reason),
    // and then reads the file again as a failed write does.
    class WriteLock {
      public:
        explicit WriteLock(IniFile& ini);
        ~WriteLock();
        WriteLock(const WriteLock&) = delete;
        WriteLock& operator=(const WriteLock&) = delete;

      private:
        IniFile& ini_;
    };
    // True when the file on disk is no longer the one this copy last read
    // or wrote. Meaningful for a decision only under a WriteLock.
    bool changed_on_disk();
    // Reads the file again, dropping the changes not yet written and any
    // write under way. Raises as a first reading does.
    void reread();
    // Told before the copy in memory is dropped (the file read again, a
    // failed write, a file found unreadable) while its texts can still be
    // read: a caller that keeps places of texts in the copy (see
    // last_value_end) copies out what it needs then. A watch is removed
    // before it dies.
    using DropWatch = LinesDropWatch;
    void add_drop_watch(DropWatch& watch);
    void remove_drop_watch(DropWatch& watch);
    // The place just past the value of the entry that the last
    // WriteString or append_entry_at put in memory: its last n bytes begin
    // at that place minus n. Places hold until the copy is dropped.
    uint32_t last_value_end() const;
    // The text from a place inside a value a write put in memory (as
    // last_value_end gives it) up to the end of its line.
    std::string_view peek_rest_of_line(uint32_t place) const;

    // The number of batches open (0: every write goes to the file at once).
    int batch_depth() const { return batch_depth_; }

    // A checkpoint in steps, for a caller that commits it itself: when no
    // write is under way and changes wait, begins one if the last write is
    // at least `every` old (with a non-zero every, the clock is asked once
    // in 64 calls); writes the next MiB or so. True when the new
    // version is complete and waits for commit_write().
    bool write_step(std::chrono::milliseconds every);
    // Whether a write begun by write_step waits for more steps or its commit.
    bool write_under_way() const;
    // Replaces the file with the version write_step completed. A WriteLock
    // must be held; the file is replaced whether or not it changed on disk
    // meanwhile (ask changed_on_disk() first).
    void commit_write();

  private:
    friend class KeyList;
    struct Impl;
    // Asks for such a line (its record; with text, its text too) to be
    // fetched from memory ahead of its turn in a scan.
    void fetch_ahead(uint32_t line, bool text) const;
    void ensure_loaded();
    void write_entry(std::string_view section, std::string_view key, std::string_view value);
    // Appends a new entry to section sec, which holds none of key.
    void append_entry(uint32_t sec, std::string_view key, std::string_view value);
    // A step of load_step, or with all the whole reading left at once.
    bool advance_load(bool all);
    void refresh_from_disk();
    void begin_reload();
    void finish_loading();
    void write_file();
    void begin_write();
    void write_rest();
    void lock_folder();
    void unlock_folder();
    void abandon_pending_write();
    // Raises the write error for error (the errno of the failed call).
    [[noreturn]] void fail_write(int error);
    [[noreturn]] void fail_read(const std::string& reason);
    [[noreturn]] void raise_unreadable() const;

    std::string path_;
    std::unique_ptr<Impl> impl_;
    uint64_t sections_generation_ = 0;
    uint64_t load_generation_ = 0;
    int batch_depth_ = 0;
    std::chrono::steady_clock::time_point last_write_{};
    unsigned clock_skips_ = 0;  // calls of write_step that left the clock unread
    std::chrono::milliseconds lock_wait_{};
};

}  // namespace litomer
