/*
 * Checks that FileReader gives a file's whole content or says why it can't. The helper read_whole
 * opens, reads to the end and then asks whether the file stayed the same, turning the outcome into
 * a string: empty for success, "missing", "changed", or the text of a ReadError. The tests compare
 * that string, using injected faults for errors and real files, a FIFO, a socket and a device for
 * the kinds of file.
 */
#include "base/FileReader.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "base/Block.h"
#include "tests/base/FaultyFileSystem.h"
#include "tests/base/TempDir.h"

using namespace litomer;
using litomer::test::FaultyFileSystem;
using litomer::test::TempDir;
using litomer::test::write_bytes;
using Op = FaultyFileSystem::Op;

namespace {

// Reads the file whole in pieces of `step`; the reason of the error, or "".
std::string read_whole(FileReader& r, const std::string& path, std::string& bytes, size_t step,
                       size_t max = size_t{1} << 30) {
    try {
        if (!r.open(path.c_str(), max)) return "missing";
        Block block(r.size() + 1);
        // The last result of read_some is taken as the total so far, which is why the start of the
        // block is passed each time. It stays 0 when done() holds from the start.
        size_t done = 0;
        while (!r.done()) done = r.read_some(block.data(), step);
        bytes.assign(block.data() ? block.data() : "", done);
        // Asked only after the last read, so a change at any point of the reading counts.
        return r.unchanged() ? "" : "changed";
    } catch (const ReadError& e) {
        // On an error, as for a missing file, bytes keeps what it held before.
        return e.what();
    }
}

}  // namespace

// Short reads are read on; before, a read error or an early end was taken as
// the end of the file.
TEST(FileReaderTest, ReadsWholeOrSaysWhy) {
    TempDir dir;
    const std::string path = dir.file("b.INI");
    // Long enough to need many reads: at 7 bytes a read, at least 14286 of them.
    const std::string text(100000, 'x');
    write_bytes(path, text);
    struct Case {
        const char* what;
        std::function<void(FaultyFileSystem&)> fault;
        std::string outcome;
    } cases[] = {
        {"as it is", [](FaultyFileSystem&) {}, ""},
        {"a few bytes a read", [](FaultyFileSystem& fs) { fs.short_reads(7); }, ""},
        {"an error in the middle",
         [](FaultyFileSystem& fs) {
             // At most 1000 bytes a read means the fifth one fails with no more than 4000 of the
             // 100000 bytes read.
             fs.short_reads(1000);
             fs.fail(Op::kRead, 5, EIO);
         },
         "Input/output error"},
        {"interrupted reads go on", [](FaultyFileSystem& fs) { fs.fail(Op::kRead, 1, EINTR); }, ""},
        {"no permission", [](FaultyFileSystem& fs) { fs.fail_on("b.INI", Op::kOpen, EACCES); },
         "Permission denied"},
        {"its folder cannot be searched",
         [](FaultyFileSystem& fs) { fs.fail_on("b.INI", Op::kStat, EACCES); }, "Permission denied"},
        {"no such file", [](FaultyFileSystem& fs) { fs.fail_on("b.INI", Op::kStat, ENOENT); },
         "missing"},
        {"too large", [](FaultyFileSystem& fs) { fs.inflate_sizes(off_t{5} << 30); },
         "File too large"},
    };
    // The size case reports 5 GiB more than the file has, over the default limit of 1 GiB, so no
    // huge file is needed on disk.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // New for each case, so that faults and call counts don't carry over.
        FaultyFileSystem fs;
        c.fault(fs);
        FileReader r(fs);
        std::string bytes;
        EXPECT_EQ(read_whole(r, path, bytes, 4096), c.outcome);
        if (c.outcome.empty()) {
            EXPECT_EQ(bytes, text);
        }
    }
}

// A file shortened or rewritten while it is read is reported changed, never
// taken as read whole.
TEST(FileReaderTest, AFileChangedWhileItIsReadIsReportedChanged) {
    TempDir dir;
    const std::string path = dir.file("b.INI");
    for (bool shorter : {true, false}) {
        SCOPED_TRACE(shorter ? "cut short" : "rewritten");
        // Restores the full 10000 bytes, which the pass before cut short.
        write_bytes(path, std::string(10000, 'x'));
        FaultyFileSystem fs;
        // Before the second read at most 1000 bytes are in. The pause lets the file's times move
        // on from those of write_bytes.
        fs.before(Op::kRead, 2, [&] {
            ::usleep(10000);
            // Growing by one byte leaves all of the first 10000 readable, so in that case no early
            // end gives the change away.
            ASSERT_EQ(::truncate(path.c_str(), shorter ? 5000 : 10000 + 1), 0);
        });
        FileReader r(fs);
        std::string bytes;
        EXPECT_EQ(read_whole(r, path, bytes, 1000), "changed");
    }
}

// What is no regular file is refused before it is opened: before, a FIFO
// blocked in open() for ever.
TEST(FileReaderTest, OnlyRegularFilesAreRead) {
    TempDir dir;
    const std::string fifo = dir.file("fifo"), folder = dir.file("folder"),
                      socket_path = dir.file("socket");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_directory(folder);
    int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", socket_path.c_str());
    // Binding is what creates the socket's file; nothing has to listen on it.
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    FileReader r(FileSystem::real());
    std::string bytes;
    EXPECT_EQ(read_whole(r, fifo, bytes, 100), "not a regular file");
    EXPECT_EQ(read_whole(r, socket_path, bytes, 100), "not a regular file");
    // A device like this opens without trouble and reads as empty, so only its type tells it from
    // an empty file.
    EXPECT_EQ(read_whole(r, "/dev/null", bytes, 100), "not a regular file");
    EXPECT_EQ(read_whole(r, folder, bytes, 100), "Is a directory");
    EXPECT_EQ(read_whole(r, dir.file("none"), bytes, 100), "missing");
    // Here the folder is absent too, which still counts as missing and not as an error.
    EXPECT_EQ(read_whole(r, dir.file("none/below"), bytes, 100), "missing");
    ::close(s);
}

// An empty file is read whole at once.
TEST(FileReaderTest, AnEmptyFileIsReadAtOnce) {
    TempDir dir;
    write_bytes(dir.file("b.INI"), "");
    FileReader r(FileSystem::real());
    // Filled beforehand, so the check below shows that an empty result was really assigned.
    std::string bytes = "junk";
    EXPECT_EQ(read_whole(r, dir.file("b.INI"), bytes, 100), "");
    EXPECT_EQ(bytes, "");
}
