// Fuzzes the grammar file reader as a damaged file could meet it: the real
// grammar file of the build with bytes changed where the input says, opened
// without its checksum (which would refuse every change at once), so the
// structural checks and the lookups themselves meet the damage. Whatever the
// change, nothing may crash or read outside the file: the opening or a lookup
// raises GrammarError, or the lookups answer.
//
// An input is a list of changes, 5 bytes each: a 32-bit little-endian offset
// (taken modulo a window: the header, the tables and the DAWG near its root
// are hit as often as the rest) and a byte to XOR there; the bytes after the
// last whole change are one more word to look up (Windows-1251).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "grammar/Dictionary.h"
#include "grammar/GrammarError.h"
#include "grammar/GrammarFile.h"
#include "grammar/GrammarFilter.h"

namespace {

using namespace litomer::grammar;

// The file's bytes in a heap block of exactly their size: a read past them is caught.
std::vector<char>& file_bytes() {
    static std::vector<char> bytes = [] {
        std::ifstream in(LITOMER_GRAMMAR_FILE, std::ios::binary);
        std::vector<char> b{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        b.shrink_to_fit();
        if (b.empty()) {
            std::fprintf(stderr, "grammar_fuzz: cannot read %s\n", LITOMER_GRAMMAR_FILE);
            std::abort();
        }
        return b;
    }();
    return bytes;
}

// Offsets of the input fall in one of these windows by their top bits.
size_t place(uint32_t raw, size_t size) {
    const uint32_t low = raw & 0x3FFFFFFF;
    switch (raw >> 30) {
        case 0:
            return low % 256;  // the header and the first table
        case 1:
            return low % (size / 16);  // the tables
        case 2:
            return size - 1 - low % (size / 3);  // the DAWG's end: units and guide
        default:
            return low % size;
    }
}

const char* const kWords[] = {"\xF1\xF2\xE0\xEB\xE8",          // стали
                              "\xE5\xE6",                      // еж
                              "\xCF\xE5\xF2\xF0\xEE\xE2",      // Петров
                              "\xED\xEE\xE6\xED\xE8\xF6\xFB",  // ножницы
                              "\xEF\xE0\xEB\xFC\xF2\xEE",      // пальто
                              "\xE5\xE5\xE5\xE5\xE5\xE5\xE5\xE5\xE5\xE5\xE5\xE5"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<char>& bytes = file_bytes();
    struct Change {
        size_t at;
        char mask;
    };
    std::vector<Change> changes;
    size_t i = 0;
    for (; i + 5 <= size && changes.size() < 64; i += 5) {
        uint32_t raw;
        std::memcpy(&raw, data + i, 4);
        const Change c{place(raw, bytes.size()), static_cast<char>(data[i + 4])};
        bytes[c.at] = static_cast<char>(bytes[c.at] ^ c.mask);
        changes.push_back(c);
    }
    const std::string extra(reinterpret_cast<const char*>(data + i), size - i);
    try {
        const Dictionary d =
            Dictionary::over({bytes.data(), bytes.size()}, GrammarFile::Check::structure_only);
        for (const char* w : kWords) {
            try {
                for (const Parse& p : d.parses(w)) (void)d.tag_text(p.tag);
            } catch (const GrammarError&) {
            }
        }
        try {
            (void)d.parses(extra);
            const GrammarFilter game(d, true, {});
            (void)game.accepts(extra);
            (void)game.accepts(kWords[0]);
        } catch (const GrammarError&) {
        }
    } catch (const GrammarError&) {
    }
    for (auto c = changes.rbegin(); c != changes.rend(); ++c)
        bytes[c->at] = static_cast<char>(bytes[c->at] ^ c->mask);
    return 0;
}
