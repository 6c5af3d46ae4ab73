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
        switch (base.add_word(line)) {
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
        // Every 64 Ki lines: often enough to keep memory down, rarely
        // enough to cost nothing.
        if ((counts.lines & 0xFFFF) == 0) file.give_back_taken();
    }
    return counts;
}

}  // namespace litomer
