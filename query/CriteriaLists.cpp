/*
 * Keeps criteria as lists of text lines: word lengths, and letter groups with a range of positions
 * or counts. A group's entry is two adjacent lines, "от" then "до", and removal finds it by
 * building the same two lines again. Beside the lines stand the minimum word length of each entry
 * and the letters of the groups, which adding and removing update along with them.
 */
#include "query/CriteriaLists.h"

#include <algorithm>
#include <climits>

#include "text/Text.h"

namespace litomer {

using namespace literals;

namespace {

// Index of the "от" line of the entry, searching from the last line back;
// -1 when the entry is not listed.
long find_entry(const std::vector<std::string>& lines, const std::string& from_line,
                const std::string& to_line) {
    // The index is signed: an empty list starts at -2 and the loop does not run.
    for (long i = static_cast<long>(lines.size()) - 2; i >= 0; --i)
        if (lines[i] == from_line && lines[i + 1] == to_line) return i;
    return -1;
}

bool erase_last_equal(std::vector<int>& items, int value) {
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (*it == value) {
            // base() of a reverse iterator points one past its element, hence the std::next.
            // Erasing 3 from {3, 5, 3} leaves {3, 5}.
            items.erase(std::next(it).base());
            return true;
        }
    }
    return false;
}

// Cuts one occurrence only, so the letters of another entry with the same group stay.
void cut_first(std::string& text, std::string_view group) {
    size_t at = text.find(group);
    if (at != std::string::npos) text.erase(at, group.size());
}

}  // namespace

// Group "аб" from 2 gives "от 2 = аб". Entries are looked up by this text, so adding and removing
// must both build it here.
std::string CriteriaLists::from_line(std::string_view group, int from) {
    static const std::string head = "от "_w;
    std::string s = head + std::to_string(from) + " = ";
    s += group;
    return s;
}

std::string CriteriaLists::to_line(std::string_view group, int to) {
    static const std::string head = "до "_w;
    std::string s = head + std::to_string(to) + " = ";
    s += group;
    return s;
}

namespace {

// a + b - 1 without overflow, at most INT_MAX.
int min_length(int from, size_t group_size) {
    // A group of 2 from position 3 fills positions 3 and 4: 3 + 2 - 1 = 4. The sum is made in long
    // long because a from near INT_MAX would overflow int.
    const long long n = static_cast<long long>(from) + static_cast<long long>(group_size) - 1;
    return static_cast<int>(std::min<long long>(n, INT_MAX));
}

}  // namespace

int CriteriaLists::position_min_length(std::string_view group, int from) {
    return min_length(from, group.size());
}

int CriteriaLists::count_min_length(std::string_view group, int from) {
    // A count from 0 asks for no occurrence, so it sets no minimum.
    return from > 0 ? min_length(from, group.size()) : 0;
}

void CriteriaLists::add_lengths(int from, int to) {
    // Both ends are clamped to keep the index inside length_listed_. Adding 3 to 5 and then 4 to 7
    // appends only 6 and 7, after the lines already there.
    to = std::min(to, kLongestLength);
    for (int length = std::max(from, 0); length <= to; ++length) {
        if (length_listed_[static_cast<size_t>(length)]) continue;
        length_listed_[static_cast<size_t>(length)] = true;
        lengths_.push_back(std::to_string(length));
    }
}

void CriteriaLists::remove_lengths(int from, int to) {
    from = std::max(from, 0);
    to = std::min(to, kLongestLength);
    if (from > to) return;
    std::erase_if(lengths_, [&](const std::string& line) {
        const int length = std::stoi(line);
        return length >= from && length <= to;
    });
    // The flags must follow the lines: a length left marked here could not be added again.
    for (int length = from; length <= to; ++length)
        length_listed_[static_cast<size_t>(length)] = false;
}

bool CriteriaLists::add_position(std::string_view group, int from, int to) {
    if (group.empty()) return false;
    std::string first = from_line(group, from), second = to_line(group, to);
    // Only the same group with the same range is a duplicate. The same group with another range is
    // a new entry and adds its letters once more.
    if (find_entry(positions_, first, second) >= 0) return false;
    positions_.push_back(std::move(first));
    positions_.push_back(std::move(second));
    position_min_.push_back(position_min_length(group, from));
    position_letters_ += group;
    return true;
}

bool CriteriaLists::add_count(std::string_view group, int from, int to) {
    if (group.empty()) return false;
    std::string first = from_line(group, from), second = to_line(group, to);
    if (find_entry(counts_, first, second) >= 0) return false;
    counts_.push_back(std::move(first));
    counts_.push_back(std::move(second));
    count_min_.push_back(count_min_length(group, from));
    if (from > 0) count_letters_ += group;
    return true;
}

bool CriteriaLists::remove_position(std::string_view group, int from, int to) {
    if (group.empty()) return false;
    long at = find_entry(positions_, from_line(group, from), to_line(group, to));
    if (at < 0) return false;
    positions_.erase(positions_.begin() + at, positions_.begin() + at + 2);
    // Different entries can share a minimum (from 3 with 2 letters, from 4 with 1: both 4).
    // Whichever equal value goes, the remaining values are right, though their order may no longer
    // follow the entries.
    if (erase_last_equal(position_min_, position_min_length(group, from)))
        cut_first(position_letters_, group);
    return true;
}

bool CriteriaLists::remove_count(std::string_view group, int from, int to) {
    if (group.empty()) return false;
    long at = find_entry(counts_, from_line(group, from), to_line(group, to));
    if (at >= 0) {
        counts_.erase(counts_.begin() + at, counts_.begin() + at + 2);
        erase_last_equal(count_min_, count_min_length(group, from));
    }
    if (from > 0) cut_first(count_letters_, group);
    return at >= 0;
}

}  // namespace litomer
