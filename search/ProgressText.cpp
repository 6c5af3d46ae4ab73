/*
 * Joins the numbers into the panel texts exactly as given, the percentage worked out by the
 * caller: fraction_progress(2, 5, 100) gives "(2/5)100%".
 */
#include "search/ProgressText.h"

namespace litomer {

std::string fraction_progress(long long a, long long b, long long p) {
    std::string s = "(";
    s += std::to_string(a);
    s += '/';
    s += std::to_string(b);
    s += ')';
    s += std::to_string(p);
    s += '%';
    return s;
}

std::string phase_progress(int phase, long long p) {
    std::string s = "(";
    s += std::to_string(phase);
    s += "/3)";
    s += std::to_string(p);
    s += '%';
    return s;
}

}  // namespace litomer
