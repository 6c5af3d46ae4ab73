// The query's criteria as options: --length A-B, --pos GROUP@A-B and
// --count GROUP@A-B, each as often as wanted; "A" alone is "A-A".
#pragma once

#include <string>
#include <vector>

#include "query/CriteriaLists.h"
#include "query/QueryEngine.h"

namespace litomer::cli {

struct QueryCriteria {
    QuerySwitches switches;
    CriteriaLists lists;
};

// Fills the lists as the window's list buttons do, in the order given, and
// switches on each kind given. Lengths: 1 <= A <= B. Positions count from 1;
// position 0 is the end of the word and takes no range. Counts: 0 <= A <= B.
// Raises CliError for a malformed range, an empty group, or a group with a
// character the base cannot hold.
QueryCriteria read_query_criteria(const std::vector<std::string>& lengths,
                                  const std::vector<std::string>& positions,
                                  const std::vector<std::string>& counts);

}  // namespace litomer::cli
