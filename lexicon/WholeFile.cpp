/*
 * Reads a regular file whole, into a string or into a block of pages. Both readers share one
 * template, which opens and checks the file, asks its caller for memory of the file's size and
 * fills it. Failures of the open, the checks and the reads leave as a DictionaryError that carries
 * the path.
 */
#include "lexicon/WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "lexicon/DictionaryError.h"

namespace litomer::lexicon {

namespace {

constexpr off_t kMaxSize = off_t{1} << 30;

// Owns one descriptor, so that each throw in read_into closes it too. A copy would close the same
// number twice.
class Fd {
  public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

// Reads the file at path whole into the memory that make_room(size) gives.
template <typename MakeRoom>
void read_into(const std::string& path, MakeRoom&& make_room) {
    auto fail = [&path](const std::string& reason) {
        return DictionaryError("Cannot read " + path + ": " + reason);
    };
    // O_NONBLOCK: opening a FIFO must not wait for a writer.
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) throw fail(std::strerror(errno));
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) throw fail(std::strerror(errno));
    if (S_ISDIR(st.st_mode)) throw fail("it is a folder");
    if (!S_ISREG(st.st_mode)) throw fail("not a regular file");
    if (st.st_size > kMaxSize) throw fail("larger than 1 GiB");
    const auto size = static_cast<size_t>(st.st_size);
    // Called once, after the size check, so no more than 1 GiB is asked for. The memory must stay
    // in place until the loop ends.
    char* bytes = make_room(size);
    size_t done = 0;
    // One read may give fewer bytes than asked: of 10, a first read of 4 leaves 6 to read at bytes
    // + 4. An empty file skips the loop.
    while (done < size) {
        const ssize_t got = ::read(fd.get(), bytes + done, size - done);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw fail(std::strerror(errno));
        }
        // At the end of the file read gives 0 each time; without this throw the loop would never
        // end.
        if (got == 0) throw fail("the file became shorter while it was read");
        done += static_cast<size_t>(got);
    }
}

}  // namespace

std::string read_whole_file(const std::string& path) {
    std::string bytes;
    read_into(path, [&bytes](size_t size) {
        bytes.resize(size);
        return bytes.data();
    });
    return bytes;
}

PageText read_whole_file_pages(const std::string& path) {
    PageText text;
    read_into(path, [&text](size_t size) {
        text.block = Block(size);
        text.size = size;
        return text.block.data();
    });
    return text;
}

}  // namespace litomer::lexicon
