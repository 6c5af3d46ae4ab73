#include "base/IniLoader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/IniLine.h"

namespace litomer {

namespace {

// How often a reading starts over because the file changed while it was
// being read, before it counts as unreadable.
constexpr int kReadAttempts = 4;

}  // namespace

void IniLoader::begin(IniLines& into, const std::string& path) {
    attempts_ = 0;
    start(into, path);
}

void IniLoader::start(IniLines& into, const std::string& path) {
    stop();
    into.clear_lines();
    ++attempts_;
    active_ = true;
    reading_ = false;
    line_estimate_ = 0;
    parsed_ = 0;
    section_ = kNoSection;
    stamp_ = FileStamp{};
    size_t size = 0;
    if (reader.open(path.c_str(), kMaxOffset - 1)) {
        reading_ = true;
        size = reader.size();
        stamp_ = reader.stamp();
    }
    into.buffer.bytes = Block(size + 1);
    into.buffer.length = 0;
}

void IniLoader::stop() {
    reader.close();
    active_ = false;
}

bool IniLoader::step(IniLines& into, const std::string& path) {
    if (!active_) return true;
    if (reading_) {
        read_some(into, size_t{8} << 20);
        if (reading_) return false;
        if (reader.unchanged()) return false;
        // Changed while it was read: what was read may be torn.
        if (attempts_ >= kReadAttempts) throw ReadError("it changed while it was read");
        start(into, path);
        return false;
    }
    if (parsed_ < into.buffer.size()) {
        parse_some(into, size_t{4} << 20);
        return false;
    }
    active_ = false;
    return true;
}

void IniLoader::read_some(IniLines& into, size_t budget) {
    Buffer& buffer = into.buffer;
    const size_t before = buffer.length;
    buffer.length = reader.read_some(buffer.data(), budget);
    // Lines are counted while the bytes are fresh, to size the tables once.
    const char* q = buffer.data() + before;
    const char* end = buffer.data() + buffer.length;
    while (q < end && (q = static_cast<const char*>(std::memchr(q, '\n', end - q)))) {
        ++line_estimate_;
        ++q;
    }
    if (!reader.done()) return;
    reading_ = false;
    into.buffer_span = static_cast<uint32_t>(buffer.size() + 1);
    into.lines.reserve(line_estimate_ + 16);
    prefer_huge_pages(into.lines.data(), into.lines.capacity() * sizeof(Line));
    into.letters.reserve(line_estimate_ + 16);
    into.key_classes.reserve(line_estimate_ + 16);
}

// Makes the next lines of the buffer, at least budget bytes of them unless
// the buffer ends first.
void IniLoader::parse_some(IniLines& into, size_t budget) {
    const char* const start = into.buffer.data();
    const char* p = start + parsed_;
    const char* end = start + into.buffer.size();
    const char* stop = p + std::min<size_t>(budget, end - p);
    uint32_t current = section_;
    auto& sections = into.sections;
    while (p < stop) {
        const ini_line::Extent x = ini_line::extent(p, end);
        if (static_cast<size_t>(x.end - p) > kMaxLine || into.lines.size() >= KeyIndex::kMaxId)
            throw ReadError(std::strerror(EFBIG));
        uint32_t len = static_cast<uint32_t>(x.end - p);
        uint32_t off = static_cast<uint32_t>(p - start);
        std::string_view name;
        if (ini_line::header(std::string_view(p, len), name)) {
            current = into.add_section(std::string(name), off, len);
            sections[current].pristine = x.crlf;
        } else {
            uint32_t id = into.add_line(off, len, current);
            if (current == kNoSection) {
                into.preamble.push_back(id);
            } else {
                if (!x.crlf) sections[current].pristine = false;
                sections[current].lines.push_back(id);
                if (into.lines[id].is_entry()) ++sections[current].entry_count;
            }
        }
        p = x.next;
    }
    parsed_ = static_cast<size_t>(p - start);
    section_ = current;
}

}  // namespace litomer
