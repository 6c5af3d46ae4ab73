#include "base/IniLoader.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <exception>
#include <thread>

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
    section_estimate_ = 0;
    parsed_ = 0;
    section_ = kNoSection;
    stamp_ = FileStamp{};
    size_t size = 0;
    if (reader.open(path.c_str(), kMaxOffset - 1)) {
        reading_ = true;
        size = reader.size();
        stamp_ = reader.stamp();
    }
    into.begin_buffer(size);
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
        if (!reader.unchanged()) read_again(into, path);
        return false;
    }
    if (parsed_ < into.buffer_length()) {
        parse_some(into, size_t{4} << 20);
        return false;
    }
    active_ = false;
    return true;
}

void IniLoader::read_some(IniLines& into, size_t budget) {
    char* const data = into.begin_buffer_fill();
    const size_t before = into.buffer_length();
    const size_t after = reader.read_some(data, budget);
    into.set_buffer_length(after);
    // Lines and headers (lines that begin with '[') are counted while the
    // bytes are fresh, to size the tables once.
    const char* q = data + before;
    const char* end = data + after;
    if (before == 0 && q < end && *q == '[') ++section_estimate_;
    while (q < end && (q = static_cast<const char*>(std::memchr(q, '\n', end - q)))) {
        ++line_estimate_;
        ++q;
        if (q < end && *q == '[') ++section_estimate_;
    }
    if (!reader.done()) return;
    reading_ = false;
    into.end_buffer(line_estimate_, section_estimate_, line_estimate_);
}

// Makes the next lines of the buffer, at least budget bytes of them unless
// the buffer ends first.
void IniLoader::parse_some(IniLines& into, size_t budget) {
    const char* const start = into.buffer_data();
    const char* p = start + parsed_;
    const char* end = start + into.buffer_length();
    parse_lines(into, end, p + std::min<size_t>(budget, end - p), true);
}

const char* IniLoader::parse_lines(IniLines& into, const char* end, const char* stop, bool at_end) {
    const char* const start = into.buffer_data();
    const char* p = start + parsed_;
    uint32_t current = section_;
    while (p < stop) {
        const ini_line::Extent x = ini_line::extent(p, end);
        if (!at_end && (x.end == end || (*x.end == '\r' && x.next == end))) break;
        if (static_cast<size_t>(x.end - p) > kMaxLine || into.line_count() >= KeyIndex::kMaxId)
            throw ReadError(std::strerror(EFBIG));
        const auto len = static_cast<uint32_t>(x.end - p);
        const auto off = static_cast<uint32_t>(p - start);
        current = into.add_read_line(off, len, current, x.crlf);
        p = x.next;
    }
    parsed_ = static_cast<size_t>(p - start);
    section_ = current;
    return p;
}

void IniLoader::finish(IniLines& into, const std::string& path) {
    while (active_) {
        if (reading_ && into.buffer_length() == 0 && reader.size() >= overlap_from_) {
            read_and_parse(into);
            if (reader.unchanged())
                active_ = false;
            else
                read_again(into, path);
            continue;
        }
        step(into, path);
    }
}

void IniLoader::read_again(IniLines& into, const std::string& path) {
    // Changed while it was read: what was read may be torn.
    if (attempts_ >= kReadAttempts) throw ReadError("it changed while it was read");
    start(into, path);
}

void IniLoader::read_and_parse(IniLines& into) {
    const size_t size = reader.size();
    char* const data = into.begin_buffer_fill();
    // The tables are sized by the file's size, as the lines are not counted
    // ahead: room for lines of 16 bytes (a word base's take about 24), all
    // of it on large pages; the room no line uses is never touched but in
    // the last page of each table, given back once the lines are made.
    // Offsets below the size are the buffer's from now on; lines are only
    // made of bytes read.
    into.set_buffer_length(size);
    into.end_buffer(size / 16, size / 2048, size / 16);
    // The bytes read so far, with kDone once the reading ended (or failed).
    constexpr uint64_t kDone = uint64_t{1} << 63;
    std::atomic<uint64_t> ready{0};
    std::atomic<bool> quit{false};
    std::exception_ptr failed;
    std::thread reading([&] {
        uint64_t got = 0;
        try {
            while (!reader.done() && !quit.load(std::memory_order_relaxed)) {
                got = reader.read_some(data, piece_);
                ready.store(got, std::memory_order_release);
                ready.notify_one();
            }
        } catch (...) {
            failed = std::current_exception();
        }
        ready.store(got | kDone, std::memory_order_release);
        ready.notify_one();
    });
    // The reading thread is waited for however this one leaves (once it
    // marked the reading done, it only ends).
    struct Joiner {
        std::thread& t;
        std::atomic<bool>& quit;
        ~Joiner() {
            quit.store(true, std::memory_order_relaxed);
            if (t.joinable()) t.join();
        }
    } joiner{reading, quit};
    uint64_t seen = 0;
    for (;;) {
        ready.wait(seen, std::memory_order_acquire);
        seen = ready.load(std::memory_order_acquire);
        const bool done = (seen & kDone) != 0;
        const size_t got = static_cast<size_t>(seen & ~kDone);
        if (done && failed) break;
        const char* end = data + got;
        parse_lines(into, end, end, done);
        if (done) break;
    }
    if (failed) std::rethrow_exception(failed);
    into.set_buffer_length(static_cast<size_t>(seen & ~kDone));
    into.give_back_unused_room();
    reading_ = false;
}

}  // namespace litomer
