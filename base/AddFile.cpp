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
#include <new>

#include "text/Text.h"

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

// The text lives in its own anonymous mapping, so the pages of lines already
// imported can be handed back while the import goes on.
void AddFileText::allocate(size_t capacity) {
    size_t pages = (capacity + page_size()) / page_size();
    void* p = ::mmap(nullptr, pages * page_size(), PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    // Fewer, larger pages are filled faster; handing back part of one splits it.
    ::madvise(p, pages * page_size(), MADV_HUGEPAGE);
    if (data_) {
        std::memcpy(p, data_, size_);
        ::munmap(data_, mapped_);
    }
    data_ = static_cast<char*>(p);
    mapped_ = pages * page_size();
}

void AddFileText::finish(const LineCounter& counter) {
    size_ = counter.end;
    lines_ = counter.count;
    // A last line without a line break is a line too.
    if (size_ > 0 && data_[size_ - 1] != '\r' && data_[size_ - 1] != '\n') ++lines_;
}

AddFileText::AddFileText(const std::string& path) {
    auto fail = [&](int err) {
        throw Exception("Cannot open file \"" + path + "\". " + std::strerror(err));
    };
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) fail(errno);
    // Keep writers that honour locks out while the file is read.
    ::flock(fd, LOCK_SH | LOCK_NB);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        int err = S_ISDIR(st.st_mode) ? EISDIR : errno;
        ::close(fd);
        fail(err);
    }
    try {
        allocate(static_cast<size_t>(st.st_size) + 1);
        // Read a piece at a time and count its lines while it is in the cache.
        constexpr size_t kPiece = size_t{1} << 20;
        LineCounter counter;
        size_t got = 0;
        while (true) {
            if (got == mapped_) {
                size_ = got;
                allocate(mapped_ * 2);  // the file grew while it was read
            }
            ssize_t r = ::read(fd, data_ + got, std::min(kPiece, mapped_ - got));
            if (r < 0 && errno == EINTR) continue;
            if (r < 0) {
                int err = errno;
                ::close(fd);
                fail(err);
            }
            if (r == 0) break;
            got += static_cast<size_t>(r);
            // A zero byte ends the text: what follows it is not needed.
            if (!counter.feed(data_, got - static_cast<size_t>(r), got)) break;
        }
        ::close(fd);
        finish(counter);
    } catch (...) {
        if (data_) ::munmap(data_, mapped_);
        data_ = nullptr;
        throw;
    }
}

AddFileText AddFileText::from_text(std::string_view text) {
    AddFileText t;
    t.allocate(text.size() + 1);
    std::memcpy(t.data_, text.data(), text.size());
    LineCounter counter;
    counter.feed(t.data_, 0, text.size());
    t.finish(counter);
    return t;
}

AddFileText::AddFileText(AddFileText&& other) noexcept
    : data_(other.data_),
      mapped_(other.mapped_),
      size_(other.size_),
      pos_(other.pos_),
      given_back_(other.given_back_),
      lines_(other.lines_) {
    other.data_ = nullptr;
    other.mapped_ = 0;
}

AddFileText::~AddFileText() {
    if (data_) ::munmap(data_, mapped_);
}

bool AddFileText::next(std::string_view& line) {
    if (pos_ >= size_) return false;
    size_t e = pos_;
    while (e < size_ && data_[e] != '\r' && data_[e] != '\n') ++e;
    line = std::string_view(data_ + pos_, e - pos_);
    if (e < size_) e += (data_[e] == '\r' && e + 1 < size_ && data_[e + 1] == '\n') ? 2 : 1;
    pos_ = e;
    return true;
}

void AddFileText::give_back_taken() {
    size_t upto = pos_ / page_size() * page_size();
    if (upto <= given_back_) return;
    ::madvise(data_ + given_back_, upto - given_back_, MADV_DONTNEED);
    given_back_ = upto;
}

}  // namespace litomer
