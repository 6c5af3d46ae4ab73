#include "base/AddFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "text/Text.h"

namespace litomer {

void split_lines(std::string_view text, KeyList& lines) {
    size_t zero = text.find('\0');
    if (zero != std::string_view::npos) text = text.substr(0, zero);
    size_t p = 0;
    while (p < text.size()) {
        size_t e = text.find_first_of("\r\n", p);
        if (e == std::string_view::npos) e = text.size();
        lines.push_back(text.substr(p, e - p));
        if (e == text.size()) break;
        bool crlf = text[e] == '\r' && e + 1 < text.size() && text[e + 1] == '\n';
        p = e + (crlf ? 2 : 1);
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
    std::string data;
    data.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    while (true) {
        if (got == data.size()) data.resize(data.size() + 65536);
        ssize_t r = ::read(fd, data.data() + got, data.size() - got);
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
    data.resize(got);
    lines.clear();
    split_lines(data, lines);
}

}  // namespace litomer
