// The letter keys of some bucket sections, gathered by a search. It holds
// where the keys stand in the base, as runs of consecutive lines, rather
// than a copy of them: gathering a million keys copies nothing a key. One
// thread at a time may read a list (finding a key's run moves a hint): a walk
// on another thread takes a copy.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "base/IniFile.h"

namespace litomer {

class KeyList {
  public:
    void clear() {
        runs_.clear();
        size_ = 0;
        hint_ = 0;
    }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // The i-th key; the empty text when the base was read again from disk
    // since the key was gathered.
    std::string_view operator[](size_t i) const;
    // letter_mask of the i-th key (every bit when the key is gone).
    uint32_t letters(size_t i) const { return current() ? masks_by_line()[line(i)] : ~uint32_t{0}; }
    // The line of the base the i-th key stands on.
    uint32_t line(size_t i) const {
        const size_t r = run_of(i);
        return runs_[r].line + static_cast<uint32_t>(i - runs_[r].start);
    }
    // Whether the lines are still those of the base as it is in memory.
    bool current() const { return ini_ && generation_ == ini_->load_generation(); }

    // The keys stand in runs of consecutive lines (mostly a run a section):
    // run r holds the keys at places run_start(r) to run_end(r) - 1 of the
    // list, on the lines from run_line(r) on.
    size_t run_count() const { return runs_.size(); }
    size_t run_start(size_t r) const { return runs_[r].start; }
    size_t run_end(size_t r) const { return r + 1 < runs_.size() ? runs_[r + 1].start : size_; }
    uint32_t run_line(size_t r) const { return runs_[r].line; }
    // The run that holds place i (i < size()).
    size_t run_of(size_t i) const;
    // letter_mask of every line of the base, by line; only while current(),
    // and valid until the base changes.
    const uint32_t* masks_by_line() const;

    // Asks for the i-th key's record (text: its text) to be fetched from
    // memory ahead of its turn in a scan; the text only once the record is
    // there, or the scan waits for the record.
    void fetch_ahead(size_t i, bool text) const { fetch_line_ahead(line(i), text); }
    // As fetch_ahead, for the key on that line.
    void fetch_line_ahead(uint32_t line, bool text) const {
        if (current()) ini_->fetch_ahead(line, text);
    }

  private:
    friend class IniFile;
    friend class KeyCursor;

    struct Run {
        uint32_t line;   // the line of its first key
        uint32_t start;  // the place of its first key in the list
    };
    // Adds the key on that line at the end of the list.
    void add_line(uint32_t line) {
        if (runs_.empty() || runs_.back().line + (size_ - runs_.back().start) != line)
            runs_.push_back({line, static_cast<uint32_t>(size_)});
        ++size_;
    }
    // Adds the keys on count lines from that one on.
    void add_lines(uint32_t line, size_t count) {
        if (count == 0) return;
        add_line(line);
        size_ += count - 1;
    }

    const IniFile* ini_ = nullptr;
    uint64_t generation_ = 0;
    std::vector<Run> runs_;
    size_t size_ = 0;
    // The run run_of found last: a walk in order mostly stays in it or
    // steps to its neighbour.
    mutable size_t hint_ = 0;
};

}  // namespace litomer
