// The add file: a plain Windows-1251 word list, one word a line, read whole
// when an import begins.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace litomer {

// The text of an add file and a cursor over its lines. Lines end at CR, LF or
// CR LF; a line break at the very end starts no further line; an empty line
// elsewhere is a line; a zero byte ends the text. Lines are not trimmed.
class AddFileText {
  public:
    // Reads the whole file at path; while it is read, other programs that
    // honour locks cannot write it. Raises Exception
    // "Cannot open file \"<path>\". <reason>" when the file cannot be opened
    // or read (a folder of that name, no permission).
    explicit AddFileText(const std::string& path);
    // The same rules over text in memory.
    static AddFileText from_text(std::string_view text);
    ~AddFileText();
    AddFileText(AddFileText&& other) noexcept;
    AddFileText(const AddFileText&) = delete;
    AddFileText& operator=(const AddFileText&) = delete;
    AddFileText& operator=(AddFileText&&) = delete;

    size_t line_count() const { return lines_; }
    // The next line; false after the last one. The view is valid until
    // give_back_taken().
    bool next(std::string_view& line);
    // Returns the memory of the lines already taken to the system.
    void give_back_taken();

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
    void allocate(size_t capacity);
    void finish(const LineCounter& counter);

    char* data_ = nullptr;
    size_t mapped_ = 0;
    size_t size_ = 0;
    size_t pos_ = 0;
    size_t given_back_ = 0;
    size_t lines_ = 0;
};

}  // namespace litomer
