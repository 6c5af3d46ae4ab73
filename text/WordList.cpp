/*
 * Keeps words in two malloc blocks: text_ holds their bytes end to end and ends_ the offset where
 * each stops, so a word begins where the one before it ended. Words enter through append_word or
 * append, which call grow when room runs out; grow picks the new sizes and reserve reallocates.
 * Dropping words lowers count_ and keeps the blocks until release frees them. Growth may move the
 * text, which leaves earlier views dangling.
 */
#include "text/WordList.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <utility>

namespace litomer {

namespace {
// The ends are kept in 32 bits: a list's words together stay below 4 GiB.
constexpr size_t kMaxText = UINT32_MAX;

// Grows a block to bytes, keeping what is in it; the system may move a large
// block's pages instead of copying them.
void* reallocate(void* p, size_t bytes) {
    // On failure realloc leaves p allocated, and the throw comes before the caller assigns, so the
    // list still owns its old block.
    void* q = std::realloc(p, bytes);
    if (q == nullptr) throw std::bad_alloc();
    return q;
}
}  // namespace

WordList::WordList(std::initializer_list<std::string_view> words) {
    size_t bytes = 0;
    for (std::string_view w : words) bytes += w.size();
    reserve(words.size(), bytes);
    for (std::string_view w : words) push_back(w);
}

WordList::WordList(const std::vector<std::string>& words) {
    size_t bytes = 0;
    for (const std::string& w : words) bytes += w.size();
    reserve(words.size(), bytes);
    for (const std::string& w : words) push_back(w);
}

WordList::WordList(const WordList& o) {
    append(o);
}

WordList& WordList::operator=(const WordList& o) {
    if (this != &o) {
        clear();
        append(o);
    }
    return *this;
}

WordList::WordList(WordList&& o) noexcept
    : text_(std::exchange(o.text_, nullptr)),
      ends_(std::exchange(o.ends_, nullptr)),
      count_(std::exchange(o.count_, 0)),
      ends_room_(std::exchange(o.ends_room_, 0)),
      text_room_(std::exchange(o.text_room_, 0)) {}

WordList& WordList::operator=(WordList&& o) noexcept {
    if (this != &o) {
        // The old blocks are freed first, or overwriting the pointers would leak them; o ends as
        // an empty, usable list.
        release();
        text_ = std::exchange(o.text_, nullptr);
        ends_ = std::exchange(o.ends_, nullptr);
        count_ = std::exchange(o.count_, 0);
        ends_room_ = std::exchange(o.ends_room_, 0);
        text_room_ = std::exchange(o.text_room_, 0);
    }
    return *this;
}

WordList::~WordList() {
    release();
}

void WordList::release() noexcept {
    std::free(text_);
    std::free(ends_);
    text_ = nullptr;
    ends_ = nullptr;
    count_ = ends_room_ = text_room_ = 0;
}

void WordList::push_back(std::string_view word) {
    // word must not view this list's own text: append_word may move that text before the copy is
    // made.
    char* at = append_word(word.size());
    if (!word.empty()) std::memcpy(at, word.data(), word.size());
}

void WordList::append(const WordList& other, size_t from, size_t to) {
    if (&other == this) {
        // Growing may move the words being copied: the range is copied first.
        WordList range;
        range.append(other, from, to);
        return append(range);
    }
    if (from > to || to > other.size()) throw std::out_of_range("WordList::append: no such words");
    if (from == to) return;
    const uint32_t first = from == 0 ? 0 : other.ends_[from - 1];
    const size_t bytes = other.ends_[to - 1] - first;
    const size_t at = text_size();
    const size_t words = to - from;
    if (words > ends_room_ - count_ || bytes > text_room_ - at) grow(words, bytes);
    if (bytes != 0) std::memcpy(text_ + at, other.text_ + first, bytes);
    // Each end is shifted from other's text to this one: with 10 bytes here and other's ends 3, 5,
    // 9, appending [1, 3) gives 10 + (5 - 3) = 12 and 10 + (9 - 3) = 16.
    for (size_t i = from; i < to; ++i)
        ends_[count_++] = static_cast<uint32_t>(at + (other.ends_[i] - first));
}

void WordList::reserve(size_t words, size_t bytes) {
    if (bytes > kMaxText) throw std::length_error("WordList: more text than a list holds");
    if (words > ends_room_) {
        ends_ = static_cast<uint32_t*>(reallocate(ends_, words * sizeof(uint32_t)));
        // Recorded before the text grows, so the list stays consistent if that second allocation
        // throws.
        ends_room_ = words;
    }
    if (bytes > text_room_) {
        text_ = static_cast<char*>(reallocate(text_, bytes));
        text_room_ = bytes;
    }
}

void WordList::grow(size_t words, size_t bytes) {
    const size_t at = text_size();
    if (bytes > kMaxText - at) throw std::length_error("WordList: more text than a list holds");
    const size_t want_words = count_ + words, want_bytes = at + bytes;
    // Zero asks reserve for nothing. A new list given a 5-byte word takes room for 16 words and
    // 256 bytes; the 17th word raises the first to 48.
    const size_t new_words =
        want_words > ends_room_ ? std::max(want_words, 2 * ends_room_ + 16) : 0;
    const size_t new_bytes = want_bytes > text_room_
                                 ? std::min(kMaxText, std::max(want_bytes, 2 * text_room_ + 256))
                                 : 0;
    reserve(new_words, new_bytes);
}

void WordList::resize(size_t n) {
    if (n > count_) throw std::out_of_range("WordList::resize: a list only shrinks");
    count_ = n;
}

void WordList::erase(size_t i) {
    if (i >= count_) throw std::out_of_range("WordList::erase: no such word");
    const uint32_t begin = i == 0 ? 0 : ends_[i - 1];
    const uint32_t n = ends_[i] - begin;
    const size_t tail = text_size() - ends_[i];
    // This comes before the loop, which overwrites ends_[i]. With ends 3, 5, 9, erasing word 1
    // moves 4 bytes from offset 5 to 3 and leaves ends 3, 7.
    if (n != 0 && tail != 0) std::memmove(text_ + begin, text_ + ends_[i], tail);
    for (size_t k = i + 1; k < count_; ++k) ends_[k - 1] = ends_[k] - n;
    --count_;
}

std::vector<std::string> WordList::strings() const {
    std::vector<std::string> out;
    out.reserve(count_);
    for (std::string_view w : *this) out.emplace_back(w);
    return out;
}

bool operator==(const WordList& a, const WordList& b) {
    if (a.size() != b.size()) return false;
    // Compared word by word, since the same bytes can be split differently: "ab", "c" is not equal
    // to "a", "bc".
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

bool operator==(const WordList& a, const std::vector<std::string>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

}  // namespace litomer
