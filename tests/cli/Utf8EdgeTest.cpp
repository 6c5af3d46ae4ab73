// The conversion of the program's output to UTF-8.
#include "tests/support/Cp1251Printer.h"  // first: before GoogleTest

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/Utf8Edge.h"
#include "text/Text.h"

namespace litomer::cli {
namespace {

// Every byte, alone and amid others, converts as the one conversion of the
// program does; each comes out whole (a 3-byte character such as the euro
// sign or the dash is not cut at its length) and what was there stays.
TEST(Utf8EdgeTest, AppendUtf8IsTheOneConversionForEveryByte) {
    std::string all;
    for (int b = 1; b < 256; ++b) {
        const std::string one(1, static_cast<char>(b));
        std::string out = "x";
        append_utf8(one, out);
        EXPECT_EQ(out, "x" + cp1251_to_utf8(one)) << "byte " << b;
        all += one;
    }
    std::string out = "prefix ";
    append_utf8(all, out);
    append_utf8("", out);
    append_utf8(all, out);
    EXPECT_EQ(out, "prefix " + cp1251_to_utf8(all) + cp1251_to_utf8(all));
}

TEST(Utf8EdgeTest, AppendUtf8KeepsANulByte) {
    std::string out;
    append_utf8(std::string_view("\0\xC0", 2), out);
    EXPECT_EQ(out, std::string("\0\xD0\x90", 3));
}

// put_utf8 writes four bytes a store: texts of one-byte and three-byte
// characters (the dash) end exactly at utf8_room, never past it (the
// sanitizer build sees a byte beyond the room).
TEST(Utf8EdgeTest, PutUtf8StaysInItsRoom) {
    for (const char c : {'a', '\x96', '\xE0'}) {
        for (size_t n : {0, 1, 2, 7}) {
            const std::string text(n, c);
            std::vector<char> room(utf8_room(n));
            char* end = put_utf8(text, room.data());
            EXPECT_EQ(std::string(room.data(), end), cp1251_to_utf8(text))
                << "byte " << static_cast<int>(static_cast<unsigned char>(c)) << ", " << n;
        }
    }
}

}  // namespace
}  // namespace litomer::cli
