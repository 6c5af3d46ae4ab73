// A list of words kept packed: the bytes of all of them one after another in
// one buffer, and where each ends. A word costs its own bytes and four more,
// not a string object each (32 bytes, most of it empty for a short word):
// the widest searches find a quarter of a million words, and the list that
// holds them is what the window shows and the command line prints.
//
// The words are Windows-1251 text like every other string of the program;
// a word may hold any byte (a memo line a user typed), a line break too.
// Reading gives std::string_view: valid until the list changes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace litomer {

class WordList {
  public:
    // The words in order, each a std::string_view.
    class const_iterator {
      public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = std::string_view;

        const_iterator() = default;
        const_iterator(const WordList* list, size_t i) : list_(list), i_(i) {}
        std::string_view operator*() const { return (*list_)[i_]; }
        std::string_view operator[](difference_type n) const {
            return (*list_)[i_ + static_cast<size_t>(n)];
        }
        const_iterator& operator++() {
            ++i_;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator old = *this;
            ++i_;
            return old;
        }
        const_iterator& operator--() {
            --i_;
            return *this;
        }
        const_iterator operator--(int) {
            const_iterator old = *this;
            --i_;
            return old;
        }
        const_iterator& operator+=(difference_type n) {
            i_ += static_cast<size_t>(n);
            return *this;
        }
        const_iterator& operator-=(difference_type n) {
            i_ -= static_cast<size_t>(n);
            return *this;
        }
        friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
        friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
        friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b) {
            return static_cast<difference_type>(a.i_) - static_cast<difference_type>(b.i_);
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) {
            return a.i_ == b.i_;
        }
        friend auto operator<=>(const const_iterator& a, const const_iterator& b) {
            return a.i_ <=> b.i_;
        }

      private:
        const WordList* list_ = nullptr;
        size_t i_ = 0;
    };
    using iterator = const_iterator;
    using value_type = std::string_view;
    using size_type = size_t;

    WordList() noexcept = default;
    WordList(std::initializer_list<std::string_view> words);
    WordList(
        const std::vector<std::string>& words);  // NOLINT: a list of strings is a list of words
    WordList(const WordList& o);
    WordList& operator=(const WordList& o);
    WordList(WordList&& o) noexcept;
    WordList& operator=(WordList&& o) noexcept;
    ~WordList();

    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    // The bytes of all the words together.
    size_t text_size() const { return count_ == 0 ? 0 : ends_[count_ - 1]; }
    // The words, and their bytes, the list has room for without growing.
    size_t capacity() const { return ends_room_; }
    size_t text_capacity() const { return text_room_; }

    // The i-th word; i < size().
    std::string_view operator[](size_t i) const {
        const uint32_t begin = i == 0 ? 0 : ends_[i - 1];
        return {text_ + begin, ends_[i] - begin};
    }
    std::string_view front() const { return (*this)[0]; }
    std::string_view back() const { return (*this)[count_ - 1]; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, count_}; }

    // Adds a word at the end.
    void push_back(std::string_view word);
    // Adds a word of n bytes at the end and gives where its bytes go: the
    // caller writes all n of them before the list is read or changed again.
    char* append_word(size_t n) {
        const size_t at = text_size();
        if (count_ == ends_room_ || n > text_room_ - at) grow(1, n);
        ends_[count_++] = static_cast<uint32_t>(at + n);
        return text_ + at;
    }
    // Adds the words [from, to) of other, which is another list.
    void append(const WordList& other, size_t from, size_t to);
    void append(const WordList& other) { append(other, 0, other.size()); }

    // Room for that many words in all, of that many bytes in all, taken at
    // once. Room no word reaches is never touched, so it costs address
    // space only.
    void reserve(size_t words, size_t bytes);
    // Keeps the first n words (n <= size()).
    void resize(size_t n);
    // Removes the i-th word (i < size()); the words after it move up.
    void erase(size_t i);
    // Removes every word; the room stays for the next ones.
    void clear() noexcept { count_ = 0; }

    // Keeps, of the words from place from on, those for which keep(word)
    // holds, in their order; the words before from stay.
    template <class Keep>
    void keep_if(size_t from, Keep&& keep) {
        size_t out = from;
        uint32_t at = from == 0 ? 0 : ends_[from - 1];
        uint32_t begin = at;
        for (size_t i = from; i < count_; ++i) {
            const uint32_t end = ends_[i];
            const std::string_view word(text_ + begin, end - begin);
            if (keep(word)) {
                if (at != begin)
                    std::char_traits<char>::move(text_ + at, text_ + begin, word.size());
                at += static_cast<uint32_t>(word.size());
                ends_[out++] = at;
            }
            begin = end;
        }
        count_ = out;
    }

    // The words as strings, for code that needs them one object each.
    std::vector<std::string> strings() const;

    friend bool operator==(const WordList& a, const WordList& b);

  private:
    // Makes room for more words and more bytes, at least doubling what is
    // there (a list filled word by word is copied only a few times).
    void grow(size_t words, size_t bytes);
    void release() noexcept;

    char* text_ = nullptr;
    uint32_t* ends_ = nullptr;  // the end of each word in text_
    size_t count_ = 0;
    size_t ends_room_ = 0;  // words ends_ has room for
    size_t text_room_ = 0;  // bytes text_ has room for
};

// The same words in the same order.
bool operator==(const WordList& a, const std::vector<std::string>& b);

}  // namespace litomer
