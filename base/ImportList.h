// The import of a word list into the word base: each line of an add file
// added as a word, counted, with checkpoints of the write batch on the way.
// The window and the command line run the same loop; each shows progress and
// takes a stop in its own way, through ImportHooks.
#pragma once

#include <functional>

#include "base/AddFile.h"
#include "base/WordBase.h"
#include "base/WriteBatch.h"

namespace litomer {

struct ImportCounts {
    long long lines = 0;    // lines taken from the file
    long long added = 0;    // stored now
    long long refused = 0;  // not storable: blank, "|", "=", a character the base lacks
    bool stopped = false;   // go_on said no before the file ended
};

struct ImportHooks {
    // Asked before each line; false ends the import there (a stop). Must be
    // set.
    std::function<bool()> go_on;
    // Called after each line is added, with the counts so far; may be
    // left empty.
    std::function<void(const ImportCounts&)> line_done;
};

// Adds the lines of file, from the next one on, to base, one a word; a word
// already stored stays as it is. batch (over base's file) gets a tick per
// line; the caller ends it. The memory of lines already taken goes back to
// the system as the import goes on. Errors of the base pass through, with
// the words added before them kept. However it ends, the next line of file
// is then the one after the last line counted.
ImportCounts import_list(WordBase& base, AddFileText& file, WriteBatch& batch,
                         const ImportHooks& hooks);

}  // namespace litomer
