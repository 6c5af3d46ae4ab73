/*
 * Opens a file, checks that it is a regular one and maps it whole, handing the bytes out together
 * with a shared owner that unmaps them at the end. The descriptor is closed on each path, as a
 * mapping outlives it.
 */
#include "grammar/MappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "grammar/GrammarError.h"

namespace litomer::grammar {

namespace {

[[noreturn]] void fail(const std::string& path, const char* reason) {
    throw GrammarError(path + ": " + reason);
}

// Unmaps when the last owner goes; never copied, so it unmaps once.
struct Mapping {
    Mapping(void* a, size_t l) : address(a), length(l) {}
    Mapping(const Mapping&) = delete;
    Mapping& operator=(const Mapping&) = delete;
    ~Mapping() { ::munmap(address, length); }
    void* address;
    size_t length;
};

}  // namespace

MappedFile map_file(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) fail(path, std::strerror(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        // close() may change errno, so the reason is saved first.
        const int e = errno;
        ::close(fd);
        fail(path, std::strerror(e));
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        fail(path, "not a regular file");
    }
    // mmap refuses a length of zero, so an empty file returns no owner and empty bytes.
    if (st.st_size == 0) {
        ::close(fd);
        return {};
    }
    const size_t length = static_cast<size_t>(st.st_size);
    void* address = ::mmap(nullptr, length, PROT_READ, MAP_PRIVATE, fd, 0);
    // Read before close() for the same reason; it means something only when the mapping failed.
    const int e = errno;
    ::close(fd);
    if (address == MAP_FAILED) fail(path, std::strerror(e));
    auto owner = std::make_shared<Mapping>(address, length);
    return {owner, std::string_view(static_cast<const char*>(address), length)};
}

}  // namespace litomer::grammar
