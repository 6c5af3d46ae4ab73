// The query's three criteria lists and the values kept beside them.
//
// The length list holds one decimal length a line. The position list and the
// count list hold entries of two lines: "от <from> = <group>" and
// "до <to> = <group>", the group exactly as typed. Beside them: one minimum
// length per entry (the shortest word that can meet it) and the letter groups
// joined as typed (count entries only when their lower bound is above 0).
// Texts are Windows-1251.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/WordBase.h"

namespace litomer {

class CriteriaLists {
  public:
    // The lines of the three lists, as the list controls show them.
    const std::vector<std::string>& lengths() const { return lengths_; }
    const std::vector<std::string>& positions() const { return positions_; }
    const std::vector<std::string>& counts() const { return counts_; }

    // One item per entry: position from + group length - 1; count: group
    // length + from - 1 when from > 0, else 0 (at most INT_MAX: a bound
    // that large needs a word no base holds).
    const std::vector<int>& position_min_lengths() const { return position_min_; }
    const std::vector<int>& count_min_lengths() const { return count_min_; }
    const std::string& position_letters() const { return position_letters_; }
    const std::string& count_letters() const { return count_letters_; }

    // The longest length the list takes: no word of a base is longer.
    static constexpr int kLongestLength = WordBase::kMaxWordLength;

    // Appends each length of from..to not yet listed, in rising order; the
    // lengths above kLongestLength are left out (no word has them). Nothing
    // when from > to. Takes time in proportion to the lengths listed.
    void add_lengths(int from, int to);
    // Deletes every line holding a length of from..to.
    void remove_lengths(int from, int to);

    // Appends the entry (group, from, to) unless the group is empty or the very
    // entry is listed; returns whether it was appended. With it go its minimum
    // length and, on the position list always and on the count list when
    // from > 0, the group to the letters.
    bool add_position(std::string_view group, int from, int to);
    bool add_count(std::string_view group, int from, int to);
    // Deletes the last listed entry equal to (group, from, to) and one minimum
    // length of its value; returns whether an entry was deleted. Position: the
    // first occurrence of the group leaves the position letters when both were
    // found. Count: whenever the group is not empty and from > 0, the first
    // occurrence of the group (if any) leaves the count letters, found entry
    // or not.
    bool remove_position(std::string_view group, int from, int to);
    bool remove_count(std::string_view group, int from, int to);

    // The two lines of an entry.
    static std::string from_line(std::string_view group, int from);
    static std::string to_line(std::string_view group, int to);

    static int position_min_length(std::string_view group, int from);
    static int count_min_length(std::string_view group, int from);

  private:
    std::vector<std::string> lengths_;
    // By length (0..kLongestLength): whether lengths_ lists it.
    std::vector<bool> length_listed_ = std::vector<bool>(kLongestLength + 1, false);
    std::vector<std::string> positions_;
    std::vector<std::string> counts_;
    std::vector<int> position_min_;
    std::vector<int> count_min_;
    std::string position_letters_;
    std::string count_letters_;
};

}  // namespace litomer
