// Writes the word base's lines to a new version of the file, a MiB or so a
// step, in file order: the sections before the next one are written. Each
// section is written as it is at that moment, so the file always holds every
// change made before the write began (and some made during it), each key in
// one section: a complete base.
#pragma once

#include "base/Block.h"
#include "base/IniLines.h"

namespace litomer {

class FileReplacer;

class IniWriter {
  public:
    // Starts again from the top of the file.
    void start() {
        next_section_ = 0;
        preamble_done_ = false;
    }
    // Writes the next sections to out, at least budget bytes unless the
    // file ends first; false when the system refuses the write. out must
    // have a replacement begun.
    bool write_some(const IniLines& from, FileReplacer& out, size_t budget);
    // True when every line is written.
    bool done(const IniLines& from) const {
        return preamble_done_ && next_section_ >= from.section_count();
    }
    // Gives back the room used to gather lines.
    void release() { staging_block_ = Block(); }

  private:
    size_t next_section_ = 0;
    bool preamble_done_ = false;
    Block staging_block_;  // lines gathered for the next write call
};

}  // namespace litomer
