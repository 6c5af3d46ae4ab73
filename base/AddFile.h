// The add file: a plain word list, one word a line, in Windows-1251 or UTF-8,
// read whole when an import begins.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "base/Block.h"
#include "base/FileSystem.h"

namespace litomer {

// The text of an add file and a cursor over its lines. Lines end at CR, LF or
// CR LF; a line break at the very end starts no further line; an empty line
// elsewhere is a line; a zero byte ends the text. Lines are not trimmed.
//
// The text is UTF-8 when it begins with the UTF-8 byte order mark, or when it
// is valid UTF-8 from its first byte above 0x7F on (see decide_encoding);
// otherwise it is Windows-1251. Lines of a UTF-8 text come out converted to
// Windows-1251, the byte order mark dropped.
class AddFileText {
  public:
    enum class Encoding { kCp1251, kUtf8 };

    // True when the folder holds an entry named path, whatever it is (a
    // folder, a FIFO, a dangling link count too).
    static bool exists(const std::string& path, FileSystem& fs = FileSystem::real());

    // Reads the whole file at path through fs; while it is read, other
    // programs that honour locks cannot write it. Only a regular file (or a
    // link to one) is read: anything else is refused before it is read, so a
    // FIFO never blocks. Raises Exception "Cannot open file \"<path>\".
    // <reason>" when the file cannot be opened or read whole (a folder of
    // that name, no permission, "Not a regular file", a read error, the file
    // cut shorter while it was read).
    explicit AddFileText(const std::string& path, FileSystem& fs = FileSystem::real());
    // The same, calling between() after every kPiecesBetween pieces read (a
    // window answers its user while a large list is read).
    AddFileText(const std::string& path, const std::function<void()>& between,
                FileSystem& fs = FileSystem::real());
    // Bytes read at a time, and how many such pieces lie between two calls
    // of between().
    static constexpr size_t kPiece = size_t{1} << 20;
    static constexpr size_t kPiecesBetween = 2;
    // The same rules over text in memory.
    static AddFileText from_text(std::string_view text);
    // The same over text in memory known to be Windows-1251 (a word list the
    // program made itself): its encoding is not guessed.
    static AddFileText from_cp1251_text(std::string_view text);
    // The same over the first size bytes of block, taken over as they are,
    // not copied: the pages of the lines taken go back to the system as
    // give_back_taken() is called, so the list costs no second copy.
    static AddFileText adopt_cp1251_text(Block block, size_t size);
    ~AddFileText();
    AddFileText(AddFileText&& other) noexcept;
    AddFileText(const AddFileText&) = delete;
    AddFileText& operator=(const AddFileText&) = delete;
    AddFileText& operator=(AddFileText&&) = delete;

    size_t line_count() const { return lines_; }
    Encoding encoding() const { return encoding_; }
    // The next line as Windows-1251 text; false after the last one. The view
    // is valid until the next call or give_back_taken(). A line of a UTF-8
    // text comes out trimmed; each character Windows-1251 lacks in it (and
    // each malformed stretch of UTF-8, read strictly: an overlong form or a
    // surrogate is malformed) comes out as kNoCp1251Char, and a line too long
    // for a word (WordBase::kMaxWordLength) comes out unconverted: the base
    // refuses either.
    bool next(std::string_view& line);
    // Where the next line begins, for rewind.
    size_t position() const { return pos_; }
    // Makes the line at position (as position() gave it) the next one
    // again; its memory must not have been given back.
    void rewind(size_t position);
    // Returns the memory of the lines already taken to the system, those
    // from keep_from on excepted.
    void give_back_taken(size_t keep_from = SIZE_MAX);

  private:
    // Counts the lines of text that arrives in pieces, as next() takes them
    // (CR, LF and CR LF each end one line), up to the first zero byte.
    struct LineCounter {
        size_t count = 0;
        size_t end = 0;          // where the text fed so far ends
        bool cr_before = false;  // the last byte fed is a CR
        // Counts text[from, to); false when a zero byte ends the text there.
        bool feed(const char* text, size_t from, size_t to);
    };

    AddFileText() = default;
    // Room for capacity bytes, keeping the text so far.
    void allocate(size_t capacity);
    void finish(const LineCounter& counter, bool decide = true);
    // A list copied from text; decide: its encoding is guessed as a file's.
    static AddFileText from_memory(std::string_view text, bool decide);
    void decide_encoding();

    // The text, in its own mapping, so the pages of lines already imported
    // can be handed back while the import goes on.
    Block block_;
    char* data_ = nullptr;  // block_.data()
    size_t size_ = 0;
    size_t pos_ = 0;
    size_t given_back_ = 0;
    size_t lines_ = 0;
    Encoding encoding_ = Encoding::kCp1251;
    std::string converted_;  // the last line of a UTF-8 text, converted
};

}  // namespace litomer
