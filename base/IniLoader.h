// Reads the word base file into its lines a few MiB a step, so a caller can
// keep a window answering in between: the bytes, then the lines. A reading
// done at once (finish) reads the bytes on a second thread instead while the
// lines are made behind it. The index of the keys is left to the first
// lookups (see IniLines::probe), which build it one key length at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/FileReader.h"
#include "base/FileStamp.h"
#include "base/IniLines.h"

namespace litomer {

class IniLoader {
  public:
    explicit IniLoader(FileSystem& fs) : reader(fs) {}
    ~IniLoader() { stop(); }
    IniLoader(const IniLoader&) = delete;
    IniLoader& operator=(const IniLoader&) = delete;

    // Begins a reading of the file at path into into, which is emptied
    // first, so the old and the new copy are never in memory together.
    // Raises ReadError when the file is there but cannot be read.
    void begin(IniLines& into, const std::string& path);
    // Does the next step; true when the lines are complete (then stamp() is
    // the file's as read). Raises ReadError as begin, also when the file
    // keeps changing while it is read.
    bool step(IniLines& into, const std::string& path);
    // Does every step left, at once. A reading not begun yet of a file of
    // overlap_from bytes or more reads the bytes on a second thread, a piece
    // at a time, while this one makes the lines of the bytes already there.
    // Raises as step.
    void finish(IniLines& into, const std::string& path);
    // Where finish reads on a second thread, and its pieces (a test sets
    // them small, so that pieces end in every place of a line).
    void set_overlap(size_t overlap_from, size_t piece) {
        overlap_from_ = overlap_from;
        piece_ = piece;
    }
    bool active() const { return active_; }
    const FileStamp& stamp() const { return stamp_; }
    // Drops a reading under way.
    void stop();

  private:
    void start(IniLines& into, const std::string& path);
    void read_some(IniLines& into, size_t budget);
    void parse_some(IniLines& into, size_t budget);
    // Makes lines of the buffer from parsed_ on while they begin before
    // stop, reading no byte at or past end. Unless end is the end of the
    // text, a line whose break (and the byte after a CR) is not before end
    // waits for more bytes. Returns where the next line begins.
    const char* parse_lines(IniLines& into, const char* end, const char* stop, bool at_end);
    // Begins the reading again after the file changed while it was read;
    // raises ReadError once it has changed every time.
    void read_again(IniLines& into, const std::string& path);
    // The reading of finish: the bytes on a second thread, the lines here.
    void read_and_parse(IniLines& into);

    FileReader reader;
    bool active_ = false;
    bool reading_ = false;           // bytes remain to be read
    int attempts_ = 0;               // readings begun for this load
    size_t line_estimate_ = 0;       // line breaks among the bytes read
    size_t section_estimate_ = 0;    // lines among them that begin with '['
    size_t parsed_ = 0;              // bytes of the buffer made into lines
    uint32_t section_ = kNoSection;  // the section the next parsed line is in
    FileStamp stamp_;                // the file as it was opened
    size_t overlap_from_ = size_t{256} << 10;
    size_t piece_ = size_t{1} << 20;
};

}  // namespace litomer
