#include "base/AddFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "text/Text.h"

namespace litomer {

void split_lines(std::string_view text, KeyList& lines) {
    size_t zero = text.find('\0');
    if (zero != std::string_view::npos) text = text.substr(0, zero);
    size_t breaks = 0;
    for (char c : text) breaks += (c == '\n') | (c == '\r');
    lines.reserve(lines.size() + breaks + 1, text.size());
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        const char* e = p;
        while (e < end && *e != '\n' && *e != '\r') ++e;
        lines.push_back(std::string_view(p, static_cast<size_t>(e - p)));
        if (e == end) break;
        p = e + ((e[0] == '\r' && e + 1 < end && e[1] == '\n') ? 2 : 1);
    }
}

void read_add_file(const std::string& path, KeyList& lines) {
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
    // Read without zero-filling first; a file that grows meanwhile is read on.
    size_t capacity = static_cast<size_t>(st.st_size) + 1;
    std::unique_ptr<char[]> data(new char[capacity]);
    size_t got = 0;
    while (true) {
        if (got == capacity) {
            std::unique_ptr<char[]> bigger(new char[capacity * 2]);
            std::memcpy(bigger.get(), data.get(), got);
            data = std::move(bigger);
            capacity *= 2;
        }
        ssize_t r = ::read(fd, data.get() + got, capacity - got);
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
    lines.clear();
    split_lines(std::string_view(data.get(), got), lines);
}

}  // namespace litomer
