#include "base/ImportList.h"

#include <array>
#include <string_view>

#include "base/Check.h"
#include "text/Text.h"

namespace litomer {

ImportCounts import_list(WordBase& base, AddFileText& file, WriteBatch& batch,
                         const ImportHooks& hooks) {
    LITOMER_CHECK(hooks.go_on, "import_list needs a go_on hook");
    ImportCounts counts;
    // Lines are made ready a few ahead of their turn (see
    // WordBase::prepare), each added only once go_on said yes for it.
    constexpr size_t kAhead = 8;
    std::array<WordBase::PreparedWord, kAhead> ahead;
    std::array<size_t, kAhead> line_at{};  // where each waiting line begins in file
    size_t first = 0, waiting = 0;
    bool file_done = false;
    const auto read_ahead = [&] {
        std::string_view line;
        while (waiting < kAhead && !file_done) {
            line_at[(first + waiting) % kAhead] = file.position();
            if (!file.next(line)) {
                file_done = true;
                break;
            }
            base.prepare(line, ahead[(first + waiting) % kAhead]);
            ++waiting;
        }
    };
    // However the import ends (a stop, an error), the lines read ahead and
    // not added are left to come next from file.
    struct GiveBack {
        AddFileText& file;
        const size_t& waiting;
        const size_t& first;
        const std::array<size_t, kAhead>& line_at;
        ~GiveBack() {
            if (waiting > 0) file.rewind(line_at[first]);
        }
    } give_back{file, waiting, first, line_at};
    while (true) {
        if (!hooks.go_on()) {
            counts.stopped = true;
            break;
        }
        read_ahead();
        if (waiting == 0) break;
        WordBase::PreparedWord& word = ahead[first];
        first = (first + 1) % kAhead;
        --waiting;
        ++counts.lines;
        switch (base.add_prepared(word)) {
            case WordBase::Added::kAdded:
                ++counts.added;
                break;
            case WordBase::Added::kRefused:
                ++counts.refused;
                break;
            case WordBase::Added::kAlreadyThere:
                break;
        }
        if (hooks.line_done) hooks.line_done(counts);
        batch.tick();
        // Every 4 Ki lines: often enough to keep memory down, rarely
        // enough to cost nothing.
        if ((counts.lines & 0xFFF) == 0)
            file.give_back_taken(waiting > 0 ? line_at[first] : file.position());
    }
    return counts;
}

}  // namespace litomer
