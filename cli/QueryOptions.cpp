/*
 * Parses the three kinds of criteria options into one QueryCriteria. The number part of each goes
 * through read_range; for positions and counts read_group first cuts off the letter group.
 * read_range checks the rules common to the kinds, and read_query_criteria adds those of lengths
 * and positions before it appends to the lists. The first bad text throws, so a caller never gets
 * half-filled criteria.
 */
#include "cli/QueryOptions.h"

#include "cli/CliError.h"
#include "cli/Utf8Edge.h"
#include "text/Text.h"

namespace litomer::cli {

namespace {

struct Range {
    int from = 0;
    int to = 0;
};

// "A" or "A-B" with 0 <= A <= B.
Range read_range(const std::string& text, const std::string& option) {
    const size_t dash = text.find('-');
    Range r;
    const bool ok = dash == std::string::npos ? TryStrToInt(text, r.from)
                                              : TryStrToInt(text.substr(0, dash), r.from) &&
                                                    TryStrToInt(text.substr(dash + 1), r.to);
    // A lone number has left r.to at 0, which the check below would refuse for "3"; copying it
    // makes the range 3 to 3.
    if (dash == std::string::npos) r.to = r.from;
    if (!ok || text.empty() || r.from < 0 || r.to < r.from)
        throw CliError(option + " needs a range A-B with 0 <= A <= B, not \"" + text + "\"");
    return r;
}

// "GROUP@A-B": the group as Windows-1251 text and the range.
std::string read_group(const std::string& text, const std::string& option, Range& range) {
    // The last "@" splits the text, so the group may hold one itself: "a@@2-3" is the group "a@"
    // with 2 to 3.
    const size_t at = text.rfind('@');
    if (at == std::string::npos) throw CliError(option + " needs GROUP@A-B, not \"" + text + "\"");
    const std::string group = text.substr(0, at);
    if (group.empty()) throw CliError(option + " needs a letter group before \"@\"");
    range = read_range(text.substr(at + 1), option);
    return from_utf8_or_fail(group, option);
}

}  // namespace

QueryCriteria read_query_criteria(const std::vector<std::string>& lengths,
                                  const std::vector<std::string>& positions,
                                  const std::vector<std::string>& counts) {
    QueryCriteria q;
    q.switches = {!lengths.empty(), !positions.empty(), !counts.empty()};
    for (const std::string& text : lengths) {
        const Range r = read_range(text, "--length");
        if (r.from < 1) throw CliError("--length counts letters from 1, not \"" + text + "\"");
        // Only the start is compared: a range that begins within the limit and ends beyond it goes
        // on to add_lengths as given.
        if (r.from > CriteriaLists::kLongestLength)
            throw CliError("--length: no word has more than " +
                           std::to_string(CriteriaLists::kLongestLength) + " letters, not \"" +
                           text + "\"");
        q.lists.add_lengths(r.from, r.to);
    }
    for (const std::string& text : positions) {
        Range r;
        const std::string group = read_group(text, "--pos", r);
        // "0" arrives here as 0 to 0 and passes; "0-3" is refused.
        if (r.from == 0 && r.to != 0)
            throw CliError("--pos: position 0 is the end of the word and takes no range: \"" +
                           text + "\"");
        q.lists.add_position(group, r.from, r.to);
    }
    for (const std::string& text : counts) {
        Range r;
        const std::string group = read_group(text, "--count", r);
        q.lists.add_count(group, r.from, r.to);
    }
    return q;
}

}  // namespace litomer::cli
