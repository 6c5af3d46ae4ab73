#include "base/AddFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

#include "text/Text.h"

namespace litomer {

namespace {
size_t page_size() {
    static const size_t size = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    return size;
}
}  // namespace

// The text lives in its own anonymous mapping, so the pages of lines already
// imported can be handed back while the import goes on.
void AddFileText::allocate(size_t capacity) {
    size_t pages = (capacity + page_size()) / page_size();
    void* p = ::mmap(nullptr, pages * page_size(), PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    if (data_) {
        std::memcpy(p, data_, size_);
        ::munmap(data_, mapped_);
    }
    data_ = static_cast<char*>(p);
    mapped_ = pages * page_size();
}

void AddFileText::finish(size_t size) {
    const char* zero = static_cast<const char*>(std::memchr(data_, '\0', size));
    size_ = zero ? static_cast<size_t>(zero - data_) : size;
    // Count the lines as next() will take them.
    for (size_t i = 0; i < size_; ++i) {
        if (data_[i] == '\r' || data_[i] == '\n') {
            ++lines_;
            if (data_[i] == '\r' && i + 1 < size_ && data_[i + 1] == '\n') ++i;
        }
    }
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
        size_t got = 0;
        while (true) {
            if (got == mapped_) {
                size_ = got;
                allocate(mapped_ * 2);  // the file grew while it was read
            }
            ssize_t r = ::read(fd, data_ + got, mapped_ - got);
            if (r < 0 && errno == EINTR) continue;
            if (r < 0) {
                int err = errno;
                ::close(fd);
                fail(err);
            }
            if (r == 0) break;
            got += static_cast<size_t>(r);
        }
        ::close(fd);
        finish(got);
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
    t.finish(text.size());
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
