#include "base/AddFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "base/Check.h"
#include "base/RegularFile.h"
#include "base/WordBase.h"
#include "text/Text.h"
#include "text/Utf8Decode.h"

namespace litomer {

namespace {
size_t page_size() {
    static const size_t size = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    return size;
}
// The high bit of each byte of v that equals the byte in `of` (a byte
// repeated eight times), and no other bit.
inline uint64_t equal_bytes(uint64_t v, uint64_t of) {
    constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
    uint64_t x = v ^ of;
    return ~(((x & kLow7) + kLow7) | x | kLow7);
}

// The view without the bytes 0x00..0x20 at both ends.
std::string_view trimmed(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= 0x20) ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= 0x20) --e;
    return s.substr(b, e - b);
}

// True when text[from, to) is valid UTF-8; a sequence that begins before `to`
// is read whole, also past it, but never past `end`.
bool valid_utf8(const unsigned char* text, size_t from, size_t to, size_t end) {
    const std::string_view s(reinterpret_cast<const char*>(text), end);
    for (size_t i = from; i < to;) {
        if (text[i] < 0x80) {
            ++i;
            continue;
        }
        if (utf8::decode(s, i) == utf8::kMalformed) return false;
    }
    return true;
}

}  // namespace

// Eight bytes at a time, so that a large add file is counted while it is
// still in the cache from its reading.
bool AddFileText::LineCounter::feed(const char* text, size_t from, size_t to) {
    static_assert(std::endian::native == std::endian::little, "byte i is bits 8i..8i+7");
    constexpr uint64_t kCR = 0x0D0D0D0D0D0D0D0DULL, kLF = 0x0A0A0A0A0A0A0A0AULL;
    constexpr uint64_t kOnes = 0x0101010101010101ULL;
    size_t i = from;
    for (; i + 8 <= to; i += 8) {
        uint64_t v;
        std::memcpy(&v, text + i, 8);
        if (equal_bytes(v, 0) != 0) break;  // the bytes one by one, up to the zero
        uint64_t cr = equal_bytes(v, kCR), lf = equal_bytes(v, kLF);
        // An LF right after a CR ends no further line.
        lf &= ~((cr << 8) | (cr_before ? 0x80 : 0));
        // One per flagged byte; each byte of the sum is 0 or 1.
        count += static_cast<size_t>((((cr | lf) >> 7) * kOnes) >> 56);
        cr_before = (cr >> 63) != 0;
    }
    for (; i < to; ++i) {
        const char c = text[i];
        if (c == '\0') {
            end = i;
            return false;
        }
        if (c == '\r' || (c == '\n' && !cr_before)) ++count;
        cr_before = c == '\r';
    }
    end = to;
    return true;
}

void AddFileText::allocate(size_t capacity) {
    block_.grow(capacity);
    data_ = block_.data();
}

void AddFileText::finish(const LineCounter& counter, bool decide) {
    size_ = counter.end;
    lines_ = counter.count;
    if (decide) decide_encoding();
    // A last line without a line break is a line too (the byte order mark
    // alone is no line).
    if (size_ > pos_ && data_[size_ - 1] != '\r' && data_[size_ - 1] != '\n') ++lines_;
}

// Windows-1251 Russian text is practically never valid UTF-8: every Cyrillic
// letter is a byte from 0xC0 up, which UTF-8 only allows as the first byte of
// a sequence followed by bytes 0x80..0xBF, so two letters side by side already
// break it. The first word with two such letters therefore decides, and the
// bytes from the first one above 0x7F on hold thousands of words in
// kDecideWindow: looking further would change no answer for a real word list.
// A text of ASCII alone reads the same in both and stays Windows-1251.
void AddFileText::decide_encoding() {
    constexpr size_t kDecideWindow = size_t{256} << 10;
    const auto* text = reinterpret_cast<const unsigned char*>(data_);
    if (size_ >= 3 && text[0] == 0xEF && text[1] == 0xBB && text[2] == 0xBF) {
        encoding_ = Encoding::kUtf8;
        pos_ = 3;  // the byte order mark is no part of the first word
        return;
    }
    size_t first = 0;
    while (first < size_ && text[first] < 0x80) ++first;
    if (first == size_) return;
    if (valid_utf8(text, first, std::min(size_, first + kDecideWindow), size_))
        encoding_ = Encoding::kUtf8;
}

bool AddFileText::exists(const std::string& path, FileSystem& fs) {
    struct stat st {};
    return fs.lstat(path.c_str(), &st) == 0;
}

AddFileText::AddFileText(const std::string& path, FileSystem& fs)
    : AddFileText(path, std::function<void()>(), fs) {}

AddFileText::AddFileText(const std::string& path, const std::function<void()>& between,
                         FileSystem& fs) {
    auto fail_with = [&](const std::string& reason) {
        throw Exception("Cannot open file \"" + path + "\". " + reason);
    };
    auto fail = [&](int err) { fail_with(std::strerror(err)); };
    // Only a regular file is read: opening a FIFO would wait for a writer.
    const OpenedFile f = open_regular_file(fs, path.c_str());
    if (f.fd < 0) {
        if (f.not_regular && f.error != EISDIR) fail_with("Not a regular file");
        fail(f.error);
    }
    const int fd = f.fd;
    // The descriptor is given back however the reading ends.
    struct Closer {
        FileSystem& fs;
        int fd;
        ~Closer() { fs.close(fd); }
    } closer{fs, fd};
    // Keep writers that honour locks out while the file is read.
    fs.flock(fd, LOCK_SH | LOCK_NB);
    const size_t expected = static_cast<size_t>(f.st.st_size);
    try {
        allocate(expected + 1);
        // Read a piece at a time and count its lines while it is in the cache.
        LineCounter counter;
        size_t got = 0;
        size_t pieces = 0;
        while (true) {
            if (got == block_.size()) allocate(block_.size() * 2);  // the file grew while read
            const ssize_t r =
                read_retrying(fs, fd, data_ + got, std::min(kPiece, block_.size() - got));
            if (r < 0) fail(errno);
            if (r == 0) {
                // Ending short of the size the file had when opened means
                // it was cut while read: the words past the cut are lost, so
                // this is no complete list.
                if (got < expected) fail_with("The file shrank while it was read");
                break;
            }
            got += static_cast<size_t>(r);
            // A zero byte ends the text: what follows it is not needed.
            if (!counter.feed(data_, got - static_cast<size_t>(r), got)) break;
            if (between && ++pieces % kPiecesBetween == 0) between();
        }
        finish(counter);
    } catch (...) {
        block_ = Block();
        data_ = nullptr;
        throw;
    }
}

AddFileText AddFileText::from_memory(std::string_view text, bool decide) {
    AddFileText t;
    t.allocate(text.size() + 1);
    std::memcpy(t.data_, text.data(), text.size());
    LineCounter counter;
    counter.feed(t.data_, 0, text.size());
    t.finish(counter, decide);
    return t;
}

AddFileText AddFileText::from_text(std::string_view text) {
    return from_memory(text, true);
}

AddFileText AddFileText::from_cp1251_text(std::string_view text) {
    return from_memory(text, false);
}

AddFileText AddFileText::adopt_cp1251_text(Block block, size_t size) {
    LITOMER_CHECK(size <= block.size(), "the text lies inside its block");
    AddFileText t;
    t.block_ = std::move(block);
    t.data_ = t.block_.data();
    LineCounter counter;
    counter.feed(t.data_, 0, size);
    t.finish(counter, false);
    return t;
}

AddFileText::AddFileText(AddFileText&& other) noexcept
    : block_(std::move(other.block_)),
      data_(other.data_),
      size_(other.size_),
      pos_(other.pos_),
      given_back_(other.given_back_),
      lines_(other.lines_),
      encoding_(other.encoding_),
      converted_(std::move(other.converted_)) {
    other.data_ = nullptr;
    other.size_ = other.pos_ = other.lines_ = 0;
}

AddFileText::~AddFileText() = default;

bool AddFileText::next(std::string_view& line) {
    if (pos_ >= size_) return false;
    size_t e = pos_;
    while (e < size_ && data_[e] != '\r' && data_[e] != '\n') ++e;
    line = std::string_view(data_ + pos_, e - pos_);
    if (e < size_) e += (data_[e] == '\r' && e + 1 < size_ && data_[e + 1] == '\n') ? 2 : 1;
    pos_ = e;
    if (encoding_ == Encoding::kUtf8) {
        // Blanks at the ends are single bytes in both code pages, and the base
        // trims them anyway; a Windows-1251 character takes at most three
        // UTF-8 bytes, so a longer line can be no word and is not converted.
        line = trimmed(line);
        if (line.size() <= 3 * static_cast<size_t>(WordBase::kMaxWordLength)) {
            converted_.clear();
            utf8_to_cp1251(line, converted_, kNoCp1251Char);
            line = converted_;
        }
    }
    return true;
}

void AddFileText::rewind(size_t position) {
    LITOMER_CHECK(position <= pos_ && position >= given_back_,
                  "rewind to a line not taken, or given back");
    pos_ = position;
}

void AddFileText::give_back_taken(size_t keep_from) {
    size_t upto = std::min(pos_, keep_from) / page_size() * page_size();
    if (upto <= given_back_) return;
    ::madvise(data_ + given_back_, upto - given_back_, MADV_DONTNEED);
    given_back_ = upto;
}

}  // namespace litomer
