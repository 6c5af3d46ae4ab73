#include "base/IniWriter.h"

#include <sys/uio.h>

#include <vector>

#include "base/Check.h"
#include "base/FileReplacer.h"

namespace litomer {

// Sections still as read go out with one copy; other lines are gathered in a
// staging buffer, so the write does not depend on where they live.
bool IniWriter::write_some(const IniLines& from, FileReplacer& out, size_t budget) {
    LITOMER_CHECK(out.active(), "write_some without a write begun");
    std::vector<iovec> parts;
    Appender staging(staging_block_);
    size_t bytes = 0;
    auto flush = [&]() {
        if (!staging.empty()) parts.push_back({staging.data(), staging.size()});
        bool ok = out.write(parts.data(), parts.size());
        parts.clear();
        // The staging bytes belong to the last part: only now reuse them.
        staging.clear();
        return ok;
    };
    auto copy_line = [&](const Line& l) {
        // The loaded buffer has CR LF after a line only where the file had
        // it; a CR LF is written after every line.
        staging.append(from.at(l.off), l.len());
        staging.append("\r\n", 2);
        bytes += l.len() + 2;
    };
    if (!preamble_done_) {
        for (uint32_t id : from.preamble()) copy_line(from.line(id));
        preamble_done_ = true;
    }
    while (next_section_ < from.section_count() && bytes < budget) {
        const Section& sec = from.section(static_cast<uint32_t>(next_section_++));
        if (sec.pristine) {
            const Line& first = from.line(sec.header);
            const Line& last = sec.lines.empty() ? first : from.line(sec.lines.back());
            if (!staging.empty()) {
                parts.push_back({staging.data(), staging.size()});
                if (!out.write(parts.data(), parts.size())) return false;
                parts.clear();
                staging.clear();
            }
            size_t n = last.off + last.len() + 2 - first.off;
            parts.push_back({const_cast<char*>(from.buffer_data() + first.off), n});
            bytes += n;
            continue;
        }
        copy_line(from.line(sec.header));
        for (uint32_t id : sec.lines) copy_line(from.line(id));
    }
    if (!flush()) return false;
    out.start_writeback();
    return true;
}

}  // namespace litomer
