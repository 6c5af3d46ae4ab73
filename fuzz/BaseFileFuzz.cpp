// Fuzzes the word base file as a hostile user could make it: arbitrary bytes
// as the base, then a few words added (one by one, or in a write batch as an
// import adds them: inputs of odd size). Whatever the bytes, nothing may crash,
// the file written must read back to the same entries the program holds in
// memory, and every word the base took must be found by an anagram search.
//
// An input is "WORDS\0FILE": up to four words, one a line, before the first
// zero byte, and the base file's bytes after it (no zero byte: no words, all
// of it is the file).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/FileSystem.h"
#include "base/IniFile.h"
#include "base/IniLoader.h"
#include "base/WordBase.h"
#include "tests/base/BaseEntries.h"
#include "tests/base/LinesPicture.h"
#include "text/Text.h"

namespace {

using namespace litomer;

using test::Entries;
using test::entries_of;

const std::string& base_path() {
    static const std::string path = [] {
        std::string tmpl =
            (std::filesystem::temp_directory_path() / "litomer-fuzz-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) std::abort();
        return tmpl + "/litomer.INI";
    }();
    return path;
}

void fail(const char* what) {
    std::fprintf(stderr, "base file fuzz: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> words;
    std::string_view file = input;
    if (size_t nul = input.find('\0'); nul != std::string_view::npos) {
        std::string_view list = input.substr(0, nul);
        file = input.substr(nul + 1);
        while (!list.empty() && words.size() < 4) {
            size_t nl = list.find('\n');
            words.emplace_back(list.substr(0, nl));
            list = nl == std::string_view::npos ? std::string_view() : list.substr(nl + 1);
        }
    }
    const std::string& path = base_path();
    std::filesystem::remove(path);
    std::ofstream(path, std::ios::binary)
        .write(file.data(), static_cast<std::streamsize>(file.size()));

    // Read on two threads in small pieces, the file makes the same lines as
    // read in steps, or fails the same way.
    {
        IniLines stepped, both;
        IniLoader in_steps(FileSystem::real()), on_two_threads(FileSystem::real());
        bool stepped_failed = false, both_failed = false;
        try {
            in_steps.begin(stepped, path);
            while (!in_steps.step(stepped, path)) {
            }
        } catch (const ReadError&) {
            stepped_failed = true;
        }
        try {
            on_two_threads.set_overlap(0, 1 + size % 13);
            on_two_threads.begin(both, path);
            on_two_threads.finish(both, path);
        } catch (const ReadError&) {
            both_failed = true;
        }
        if (stepped_failed != both_failed ||
            (!stepped_failed && test::lines_picture(stepped) != test::lines_picture(both)))
            fail("a reading on two threads made other lines than a reading in steps");
    }

    Entries held;
    std::vector<std::string> stored;
    try {
        IniFile ini(path);
        WordBase base(ini);
        const bool batch = size % 2 == 1;
        if (batch) base.begin_batch();
        for (const std::string& w : words) {
            // A base whose section names the searches cannot read refuses the
            // add with its error; any other exception is a fault.
            try {
                base.add_word(w);
                if (WordBase::can_store(w)) stored.push_back(w);
            } catch (const EConvertError&) {
            }
        }
        if (batch) base.end_batch();
        // Always write once, so the bytes read are also written back.
        ini.WriteString("fuzz", "written", std::to_string(size));
        held = entries_of(ini);
    } catch (const EIniFileException&) {
        fail("the base could not be written in a writable folder");
    }

    IniFile again(path);
    if (entries_of(again) != held) fail("the file read back differs from what was written");
    WordBase reread(again);
    for (const std::string& w : stored) {
        WordList found;
        try {
            reread.find_anagrams(w, found);
        } catch (const EConvertError&) {
            continue;
        }
        const std::string want = AnsiLowerCase(Trim(w));
        bool seen = false;
        for (const std::string_view f : found) seen = seen || f == want;
        if (!seen) fail("a word the base took is not found");
    }
    return 0;
}
