// Fuzzes the reading of an add file (a word list): any bytes as the list.
// Nothing may crash; the lines taken must be the lines counted, none holds a
// line break, the lines of a Windows-1251 text are its bytes as they are,
// and a line of a UTF-8 text that converted whole must turn back into the
// very bytes it came from (malformed UTF-8, such as an overlong form, read as
// a character would not).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "base/AddFile.h"
#include "base/WordBase.h"
#include "text/Text.h"

namespace {

using namespace litomer;

void fail(const char* what) {
    std::fprintf(stderr, "add file fuzz: %s\n", what);
    std::abort();
}

// The lines of text by the add file's rules, plainly: up to the first zero
// byte, ended by CR, LF or CR LF, a break at the very end starting no line.
std::vector<std::string_view> lines_of(std::string_view text) {
    text = text.substr(0, text.find('\0'));
    std::vector<std::string_view> lines;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find_first_of("\r\n", at);
        if (end == std::string_view::npos) end = text.size();
        lines.push_back(text.substr(at, end - at));
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() &&
            text[end + 1] == '\n')
            ++end;
        at = end + 1;
    }
    return lines;
}

std::string_view trimmed(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= 0x20) ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= 0x20) --e;
    return s.substr(b, e - b);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    AddFileText file = AddFileText::from_text(input);
    const bool utf8 = file.encoding() == AddFileText::Encoding::kUtf8;
    std::string_view text = input;
    if (utf8 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    const std::vector<std::string_view> raw = lines_of(text);
    if (file.line_count() != raw.size()) fail("the line count differs from the lines");
    std::string_view line;
    size_t taken = 0;
    while (file.next(line)) {
        if (taken >= raw.size()) fail("more lines taken than counted");
        if (line.find_first_of("\r\n") != std::string_view::npos) fail("a line holds a break");
        const std::string_view from = raw[taken++];
        if (!utf8) {
            if (line != from) fail("a Windows-1251 line is not its bytes");
            continue;
        }
        const std::string_view source = trimmed(from);
        if (source.size() > 3 * static_cast<size_t>(WordBase::kMaxWordLength)) continue;
        if (holds_no_cp1251_char(line)) continue;
        if (cp1251_to_utf8(line) != source) fail("a UTF-8 line converted to other characters");
    }
    if (taken != raw.size()) fail("fewer lines taken than counted");
    return 0;
}
