#include "base/IniLoader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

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
    indexed_ = 0;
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
    end_indexing(true);
    reader.close();
    active_ = false;
}

bool IniLoader::step(IniLines& into, const std::string& path, bool wait) {
    if (!active_) return true;
    if (reading_) {
        read_some(into, size_t{8} << 20);
        if (reading_) return false;
        if (reader.unchanged()) {
            start_indexing(into);
            return false;
        }
        // Changed while it was read: what was read may be torn.
        if (attempts_ >= kReadAttempts) throw ReadError("it changed while it was read");
        start(into, path);
        return false;
    }
    if (parsed_ < into.buffer.size()) {
        parse_some(into, size_t{4} << 20);
        return false;
    }
    if (indexer_.joinable()) {
        if (!wait && !indexing_done()) return false;
        end_indexing(false);
    }
    if (indexed_ < into.lines.size()) {
        index_some(into, size_t{1} << 18);
        if (indexed_ < into.lines.size()) return false;
    }
    active_ = false;
    return true;
}

void IniLoader::start_indexing(IniLines& into) {
    if (into.buffer.size() == 0) return;
    progress_.store(0, std::memory_order_relaxed);
    indexed_beside_.store(false, std::memory_order_relaxed);
    indexer_error_ = nullptr;
    std::function<void()> body = [this, &into] { index_beside(into); };
    into.lines.set_pinned(true);
    pinned_ = &into.lines;
    try {
        indexer_ = start_thread_ ? start_thread_(std::move(body)) : std::thread(std::move(body));
    } catch (const std::system_error&) {
        unpin();
        // No thread to be had: the steps index the lines after making them.
    }
}

// The indexing thread: indexes each batch as it is published, waits for the
// next, ends when all are indexed or at a cancel.
void IniLoader::index_beside(IniLines& into) {
    uint32_t done = 0;
    try {
        uint64_t p = progress_.load(std::memory_order_acquire);
        while ((p & kCancel) == 0) {
            const uint32_t upto = static_cast<uint32_t>(p & kLinesMask);
            if (upto > done) {
                index_range(into, done, upto);
                done = upto;
            } else if (p & kAllPublished) {
                break;
            } else {
                progress_.wait(p, std::memory_order_acquire);
            }
            p = progress_.load(std::memory_order_acquire);
        }
    } catch (...) {
        indexer_error_ = std::current_exception();
    }
    indexed_ = done;
    indexed_beside_.store(true, std::memory_order_release);
}

void IniLoader::publish(uint32_t lines, uint64_t flags) {
    if (!indexer_.joinable()) return;
    progress_.store(lines | flags, std::memory_order_release);
    progress_.notify_one();
}

void IniLoader::unpin() {
    if (pinned_) pinned_->set_pinned(false);
    pinned_ = nullptr;
}

void IniLoader::end_indexing(bool cancel) {
    if (!indexer_.joinable()) {
        unpin();
        return;
    }
    progress_.fetch_or(cancel ? kCancel : kAllPublished, std::memory_order_acq_rel);
    progress_.notify_one();
    indexer_.join();
    unpin();
    std::exception_ptr error = std::move(indexer_error_);
    indexer_error_ = nullptr;
    if (cancel) return;
    if (error) std::rethrow_exception(error);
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
    into.keys.reset(line_estimate_);
}

// Makes the next lines of the buffer, at least budget bytes of them unless
// the buffer ends first, and hands them to the indexing thread.
void IniLoader::parse_some(IniLines& into, size_t budget) {
    constexpr size_t kBatch = 16384;  // lines handed to the indexing thread at once
    const char* const start = into.buffer.data();
    const char* p = start + parsed_;
    const char* end = start + into.buffer.size();
    const char* stop = p + std::min<size_t>(budget, end - p);
    uint32_t current = section_;
    auto& sections = into.sections;
    size_t published = into.lines.size();
    while (p < stop) {
        const ini_line::Extent x = ini_line::extent(p, end);
        if (static_cast<size_t>(x.end - p) > kMaxLine || into.lines.size() >= KeyIndex::kMaxId)
            throw ReadError(std::strerror(EFBIG));
        if (into.lines.size() == into.lines.capacity() && indexer_.joinable()) {
            // The table of lines must grow, and so move: the thread stops first.
            publish(static_cast<uint32_t>(into.lines.size()));
            end_indexing(false);
        }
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
        if (into.lines.size() - published >= kBatch) {
            published = into.lines.size();
            publish(static_cast<uint32_t>(published));
        }
    }
    parsed_ = static_cast<size_t>(p - start);
    section_ = current;
    publish(static_cast<uint32_t>(into.lines.size()),
            parsed_ == into.buffer.size() ? kAllPublished : 0);
}

// Indexes the entries among the next count lines.
void IniLoader::index_some(IniLines& into, size_t count) {
    const uint32_t last = static_cast<uint32_t>(std::min(into.lines.size(), indexed_ + count));
    index_range(into, indexed_, last);
    indexed_ = last;
}

// Indexes the entries among lines from .. to. The table is far larger than
// the caches, so the home slots of a group of keys are fetched ahead while
// their hashes are computed.
void IniLoader::index_range(IniLines& into, uint32_t from, uint32_t to) {
    constexpr size_t kGroup = 16;
    uint32_t ids[kGroup];
    size_t n = 0;
    auto flush = [&]() {
        for (size_t k = 0; k < n; ++k) into.index_key(ids[k]);
        n = 0;
    };
    for (uint32_t id = from; id < to; ++id) {
        const Line& l = into.lines[id];
        if (!l.is_entry() || l.section == kNoSection) continue;
        into.keys.prefetch(KeyIndex::hash(into.key(l)));
        ids[n++] = id;
        if (n == kGroup) flush();
    }
    flush();
}

}  // namespace litomer
