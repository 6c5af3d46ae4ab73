/*
 * Checks the line rules for INI text: where a line ends, whether it is a header or an entry, and
 * which names, keys and values survive being written. The first two tests compare the functions
 * with fixed answers. The last builds each line, reads it with the same functions and expects the
 * write check to give the same verdict, so the reader itself is the reference.
 */
#include "base/IniLine.h"

#include <gtest/gtest.h>

#include <string>

using namespace litomer;
using namespace litomer::ini_line;

// Line ends of every kind, and a last line without one.
TEST(IniLineTest, ExtentEndsALineAtCrLfCrOrLf) {
    const std::string text = "a\r\nb\rc\nd";
    const char* p = text.data();
    const char* end = p + text.size();
    std::string lines;
    std::string kinds;
    while (p < end) {
        Extent x = extent(p, end);
        lines += std::string(p, x.end) + "|";
        kinds += x.crlf ? 'y' : 'n';
        // The last line has no break, so its next must be the end of the text or the loop would
        // not stop there.
        p = x.next;
    }
    EXPECT_EQ(lines, "a|b|c|d|");
    EXPECT_EQ(kinds, "ynnn");
}

// How a line reads: header, entry (where its key ends) or other.
TEST(IniLineTest, HeadersEntriesAndOtherLines) {
    struct Case {
        const char* line;
        const char* header;  // nullptr: no header
        // Offset of the first '=' in the raw line, leading blanks counted: " K = V = W" gives 3.
        // It is compared only in rows without a header.
        size_t eq;
    } cases[] = {
        {"[6_0]", "6_0", kNoEntry},  {"  [ 6_0 ] tail", "6_0", kNoEntry},
        {"[open", "open", kNoEntry}, {"A=B", nullptr, 1},
        {" K = V = W", nullptr, 3},  {"; note=x", nullptr, kNoEntry},
        {"", nullptr, kNoEntry},     {"no equals", nullptr, kNoEntry},
        {"=", nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string_view name;
        EXPECT_EQ(header(c.line, name), c.header != nullptr);
        if (c.header) {
            EXPECT_EQ(name, c.header);
        } else {
            EXPECT_EQ(entry_eq(c.line), c.eq);
        }
    }
}

// The write check agrees with the reader: what it lets through reads back
// as written, and what it refuses would not.
TEST(IniLineTest, WhatPassesTheCheckReadsBackAndWhatFailsDoesNot) {
    const char* keys[] = {"KEY", "АБ ", "", "[K", ";K", "K=V", " K", "K\r", "K\n", "K]"};
    const char* values[] = {"V", "", "A|B", "a=b", " V", "V\t", "V\r\nW", "[V]"};
    for (const char* key : keys) {
        for (const char* value : values) {
            SCOPED_TRACE(std::string(key) + " = " + value);
            const std::string line = std::string(key) + "=" + value;
            std::string_view name;
            const Extent x = extent(line.data(), line.data() + line.size());
            const std::string_view first(line.data(), x.end - line.data());
            // A break inside the key or value ends the line early: for "V\r\nW" next points at W,
            // not at the end.
            bool reads_back = x.next == line.data() + line.size() && !header(first, name);
            if (reads_back) {
                const size_t eq = entry_eq(first);
                // Keys are compared with blanks trimmed on both sides, so " K" may pass; the value
                // is compared untrimmed, so " V" comes back as "V" and fails.
                reads_back = eq != kNoEntry &&
                             trim_blanks(first.substr(0, eq)) == trim_blanks(key) &&
                             trim_blanks(first.substr(eq + 1)) == value;
            }
            EXPECT_EQ(entry_reads_back(key, value), reads_back);
        }
    }
    for (const char* section : {"6_0", "", "a]b", " 6_0", "6_0\n", "[6_0"}) {
        SCOPED_TRACE(section);
        const std::string line = "[" + std::string(section) + "]";
        std::string_view name;
        const Extent x = extent(line.data(), line.data() + line.size());
        // " 6_0" is read without its blank, so the name differs.
        const bool reads_back = x.next == line.data() + line.size() &&
                                header(std::string_view(line.data(), x.end - line.data()), name) &&
                                name == section;
        EXPECT_EQ(header_reads_back(section), reads_back);
    }
}
