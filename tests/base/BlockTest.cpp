#include "base/Block.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <string>
#include <vector>

using namespace litomer;

// Growing moves the block but must keep what it holds.
TEST(BlockTest, GrowingKeepsTheBytesAndMovingEmptiesTheSource) {
    Block b(100);
    EXPECT_GE(b.size(), 100u);
    std::memcpy(b.data(), "word base", 9);
    b.grow(size_t{8} << 20);
    EXPECT_GE(b.size(), size_t{8} << 20);
    EXPECT_EQ(std::string(b.data(), 9), "word base");
    Block moved(std::move(b));
    EXPECT_EQ(b.data(), nullptr);
    EXPECT_EQ(b.size(), 0u);
    EXPECT_EQ(std::string(moved.data(), 9), "word base");
    Block none(0);
    EXPECT_EQ(none.data(), nullptr);
}

// The key index relies on it: a block, and the room a grow adds, read as
// zero before they are written.
TEST(BlockTest, ANewBlockAndTheRoomAGrowAddsReadAsZero) {
    const auto zeros = [](const Block& b, size_t from) {
        size_t n = 0;
        for (size_t i = from; i < b.size(); ++i) n += b.data()[i] == 0;
        return n == b.size() - from;
    };
    Block b(size_t{3} << 20);
    EXPECT_TRUE(zeros(b, 0));
    std::memset(b.data(), 'x', b.size());
    const size_t written = b.size();
    b.grow(size_t{9} << 20);
    EXPECT_TRUE(zeros(b, written)) << "the room a grow added";
    EXPECT_EQ(b.data()[written - 1], 'x');
}

// Pages given back read as zero and hold no memory; the bytes around them,
// in pages partly outside the range, stay as they were.
TEST(BlockTest, PagesGivenBackReadAsZeroAndTheBytesAroundStay) {
    const auto page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    Block b(size_t{4} << 20);  // large pages in the middle
    std::memset(b.data(), 'x', b.size());
    const size_t from = page * 3 + 100, to = b.size() - page - 5;
    release_pages(b.data() + from, to - from);
    std::vector<unsigned char> in(b.size() / page);
    ASSERT_EQ(::mincore(b.data(), b.size(), in.data()), 0);
    size_t resident = 0;
    for (size_t p = 4; p + 2 < in.size(); ++p) resident += in[p] & 1u;
    EXPECT_EQ(resident, 0u) << "pages wholly in the range still held";
    EXPECT_EQ(b.data()[from - 1], 'x');
    EXPECT_EQ(b.data()[page * 4 - 1], 'x') << "a page partly outside the range";
    EXPECT_EQ(b.data()[page * 4], 0);
    EXPECT_EQ(b.data()[to - page - 1], 0);
    EXPECT_EQ(b.data()[to], 'x');
}

// A block made large at once has its middle on large pages, which makes it
// several mappings to the system. Catches a grow that then fails (mremap
// refuses such a range): an add file of megabytes that grew while it was
// read ended the import with an allocation error.
TEST(BlockTest, ABlockMadeLargeAtOnceGrowsAndKeepsItsBytes) {
    for (const size_t size : {size_t{4} << 20, size_t{9} << 20, size_t{33} << 20}) {
        Block b(size);
        for (size_t i = 0; i < size; i += 4096) b.data()[i] = static_cast<char>(i / 4096);
        b.grow(2 * size + 1);
        ASSERT_GE(b.size(), 2 * size + 1);
        size_t wrong = 0;
        for (size_t i = 0; i < size; i += 4096) wrong += b.data()[i] != static_cast<char>(i / 4096);
        EXPECT_EQ(wrong, 0u) << size;
        b.data()[2 * size] = 'x';  // the new room can be written
    }
}

// Appending nothing to an empty block copied to no memory (UBSan's report on
// a base whose first line is empty).
TEST(BlockTest, AppenderAppendsInOrderAndAppendingNothingNeedsNoMemory) {
    Block block;
    Appender a(block);
    a.append("", 0);
    EXPECT_TRUE(a.empty());
    EXPECT_EQ(block.data(), nullptr);
    std::string expected;
    for (int i = 0; i < 20000; ++i) {
        std::string piece = std::to_string(i) + "\r\n";
        a.append(piece.data(), piece.size());
        expected += piece;
    }
    EXPECT_EQ(std::string(a.data(), a.size()), expected);
    a.clear();
    EXPECT_TRUE(a.empty());
}
