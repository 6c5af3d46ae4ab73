/*
 * Checks that a file is replaced whole or left as it was, along with the parts this rests on. A
 * replacement takes the folder's lock, then goes through begin, write and commit with that lock;
 * follow_links finds the file behind a link, and remove_stale clears temporary files left behind.
 * The helper replace runs the full sequence, often over a FaultyFileSystem that fails one step.
 * Results are read back from the disk as content, permissions and the names in the folder, where a
 * leftover temporary file would show.
 */
#include "base/FileReplacer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "base/FileCloser.h"
#include "tests/base/FaultyFileSystem.h"
#include "tests/base/TempDir.h"

using namespace litomer;
using litomer::test::FaultyFileSystem;
using litomer::test::read_bytes;
using litomer::test::TempDir;
using litomer::test::write_bytes;
using Op = FaultyFileSystem::Op;

namespace {

// Sorted, because a directory is listed in no particular order and the tests compare whole lists.
std::vector<std::string> names_in(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Replaces target's content with text; false when a step failed.
bool replace(FileSystem& fs, const std::string& target, std::string text) {
    // Declared first so that it is destroyed last: on any return the lock ends first, then the
    // replacer, and the closer is still there for both.
    FileCloser closer(fs);
    FileReplacer r(fs, closer);
    FolderLock lock(fs);
    if (!lock.acquire(target) || !r.begin(target, lock)) return false;
    // An iovec holds a non-const pointer, so text is taken by value to have a buffer of its own.
    iovec part{text.data(), text.size()};
    if (!r.write(&part, 1)) return false;
    return r.commit(lock);
}

}  // namespace

// Links are followed to their final target, relative ones from the link's
// own folder; a loop is an error.
TEST(FileReplacerTest, FollowLinksFindsTheFinalTarget) {
    TempDir dir;
    std::filesystem::create_directory(dir.file("a"));
    write_bytes(dir.file("a/real.INI"), "x");
    std::filesystem::create_symlink("a/real.INI", dir.file("one"));
    // Makes a chain of two links: "two" leads by a full path to "one", which leads by a relative
    // path to a/real.INI.
    std::filesystem::create_symlink(dir.file("one"), dir.file("two"));
    std::filesystem::create_symlink("a/none.INI", dir.file("dangling"));
    std::filesystem::create_symlink("loop2", dir.file("loop1"));
    std::filesystem::create_symlink("loop1", dir.file("loop2"));
    FileSystem& fs = FileSystem::real();
    std::string target;
    ASSERT_TRUE(follow_links(fs, dir.file("two"), target));
    EXPECT_EQ(target, dir.file("a/real.INI"));
    ASSERT_TRUE(follow_links(fs, dir.file("dangling"), target));
    EXPECT_EQ(target, dir.file("a/none.INI")) << "a target that does not exist yet";
    ASSERT_TRUE(follow_links(fs, dir.file("a/real.INI"), target));
    EXPECT_EQ(target, dir.file("a/real.INI"));
    EXPECT_FALSE(follow_links(fs, dir.file("loop1"), target));
    // The reason for the failure reaches the caller through errno.
    EXPECT_EQ(errno, ELOOP);
}

// A replacement keeps the permissions, leaves no temporary file, and any
// step that fails leaves the old file whole.
TEST(FileReplacerTest, ReplacesWholeOrNotAtAll) {
    TempDir dir;
    const std::string target = dir.file("b.INI");
    write_bytes(target, "old");
    // An unusual mode, unlike the 0600 a temporary file commonly starts with, so finding it again
    // shows that it was carried over.
    ASSERT_EQ(::chmod(target.c_str(), 0604), 0);
    // These are the steps up to and including the rename. The folder's fsync is left out because
    // it comes when the new file is already in place; the next test covers it.
    for (Op op : {Op::kMkstemp, Op::kFchmod, Op::kWritev, Op::kFdatasync, Op::kRename}) {
        SCOPED_TRACE(op);
        FaultyFileSystem fs;
        fs.fail(op, 1, EIO);
        EXPECT_FALSE(replace(fs, target, "new"));
        EXPECT_EQ(read_bytes(target), "old");
        EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"b.INI"});
    }
    FaultyFileSystem fs;
    EXPECT_TRUE(replace(fs, target, "new"));
    EXPECT_EQ(read_bytes(target), "new");
    // The content is flushed with fdatasync, so the single fsync counted is the folder's.
    EXPECT_EQ(fs.calls(Op::kFsync), 1) << "the folder is flushed";
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0604u);
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"b.INI"});
}

// Catches a commit reported failed while the new version is in place (the
// folder's flush after the rename failed), and permissions of a new base
// that ignore the umask.
TEST(FileReplacerTest, AFailedFolderFlushAfterTheRenameIsACommitAllTheSame) {
    TempDir dir;
    const std::string target = dir.file("b.INI");
    FaultyFileSystem fs;
    fs.fail(Op::kFsync, 1, EIO);
    // The umask belongs to the whole process, so it is put back before any check can end the test.
    // Taking the bits of 027 from 0666 leaves 0640.
    const mode_t mask = ::umask(027);
    const bool replaced = replace(fs, target, "new");
    ::umask(mask);
    EXPECT_TRUE(replaced);
    EXPECT_EQ(read_bytes(target), "new");
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"b.INI"});
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u) << "0666 less the umask";

    FileCloser closer(fs);
    FileReplacer r(fs, closer);
    FolderLock lock(fs);
    ASSERT_TRUE(lock.acquire(target));
    ASSERT_TRUE(r.begin(target, lock));
    // Counted from now: replace has already made its one fsync, so this hits the second, made by
    // the next commit.
    fs.fail(Op::kFsync, 1, EIO);
    // Nothing was written since begin, so this commit puts an empty file in place.
    EXPECT_TRUE(r.commit(lock));
    EXPECT_FALSE(r.folder_flushed());
    ASSERT_TRUE(r.begin(target, lock));
    EXPECT_TRUE(r.commit(lock));
    // The answer is about the latest commit: the failure before it no longer shows, and the same
    // replacer can be used again.
    EXPECT_TRUE(r.folder_flushed());
    EXPECT_EQ(read_bytes(target), "") << "the last version, empty";
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u) << "kept when replaced";
}

// The folder's lock is exclusive: a second writer waits for the first.
TEST(FileReplacerTest, TheFolderLockIsHeldByOneWriterAtATime) {
    TempDir dir;
    FileSystem& fs = FileSystem::real();
    FolderLock first(fs);
    ASSERT_TRUE(first.acquire(dir.file("b.INI")));
    // A flock belongs to the open file description, so a separate open conflicts with the first
    // lock even within one process, as another writer's would. LOCK_NB makes the attempt fail at
    // once where it would otherwise wait for ever.
    int other = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY);
    EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0);
    first.release();
    EXPECT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    ::close(other);
    // Taking a lock object that already holds the lock is an error in the calling code, so it
    // throws rather than returning false.
    EXPECT_THROW(
        {
            FolderLock twice(fs);
            twice.acquire(dir.file("b.INI"));
            twice.acquire(dir.file("b.INI"));
        },
        std::logic_error);
}

// Only temporary files of this base that no writer holds are removed.
TEST(FileReplacerTest, RemoveStaleSparesLiveWritersAndOtherFiles) {
    TempDir dir;
    const std::string target = dir.file("b.INI");
    FileSystem& fs = FileSystem::real();
    // Only b.INI.Ab12Cd is to go. Each other name differs in one way: live00 is locked below,
    // toolong1 has eight characters after the dot, a-b_cd has six but not all letters or digits,
    // and c.INI is another base.
    for (const char* name : {"b.INI", "b.INI.Ab12Cd", "b.INI.live00", "b.INI.toolong1",
                             "b.INI.a-b_cd", "c.INI.Ab12Cd"})
        write_bytes(dir.file(name), "x");
    // "folder" has six letters and so fits the pattern by name; it must be spared for being a
    // directory.
    std::filesystem::create_directory(dir.file("b.INI.folder"));
    int live = ::open(dir.file("b.INI.live00").c_str(), O_RDONLY);
    // Plays a writer still at work: the lock on the temporary file itself marks it as in use, and
    // lasts until the descriptor is closed after the check.
    ASSERT_EQ(::flock(live, LOCK_EX), 0);
    FolderLock lock(fs);
    ASSERT_TRUE(lock.acquire(target));
    FileReplacer::remove_stale(fs, target, lock);
    EXPECT_EQ(names_in(dir.path()),
              (std::vector<std::string>{"b.INI", "b.INI.a-b_cd", "b.INI.folder", "b.INI.live00",
                                        "b.INI.toolong1", "c.INI.Ab12Cd"}));
    ::close(live);
}
