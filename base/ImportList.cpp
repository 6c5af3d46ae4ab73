#include "base/ImportList.h"

#include <string_view>

#include "base/Check.h"
#include "text/Text.h"

namespace litomer {

ImportCounts import_list(WordBase& base, AddFileText& file, WriteBatch& batch,
                         const ImportHooks& hooks) {
    LITOMER_CHECK(hooks.go_on, "import_list needs a go_on hook");
    ImportCounts counts;
    std::string_view line;
    while (true) {
        if (!hooks.go_on()) {
            counts.stopped = true;
            break;
        }
        if (!file.next(line)) break;
        ++counts.lines;
        if (base.add_word(line)) {
            ++counts.added;
        } else if (Trim(line).empty() || !WordBase::can_store(Trim(line))) {
            ++counts.refused;
        }
        if (hooks.line_done) hooks.line_done(counts);
        batch.tick();
        // Every 64 Ki lines: often enough to keep memory down, rarely
        // enough to cost nothing.
        if ((counts.lines & 0xFFFF) == 0) file.give_back_taken();
    }
    return counts;
}

}  // namespace litomer
