// A set of grammemes (part of speech, case, number, the marks such as Name or
// Pltm), as bits numbered by the dictionary's grammeme list (at most 128).
#pragma once

#include <cstdint>

namespace litomer::grammar {

struct GrammemeSet {
    uint64_t lo = 0;
    uint64_t hi = 0;

    // Grammeme number g (< 128) in the set.
    void add(unsigned g) {
        if (g < 64)
            lo |= uint64_t{1} << g;
        else
            hi |= uint64_t{1} << (g - 64);
    }
    bool has(unsigned g) const {
        return g < 64 ? (lo >> g) & 1 : g < 128 ? (hi >> (g - 64)) & 1 : false;
    }
    // Every grammeme of other is in this set.
    bool contains(const GrammemeSet& other) const {
        return (lo & other.lo) == other.lo && (hi & other.hi) == other.hi;
    }
    // This set and other share a grammeme.
    bool meets(const GrammemeSet& other) const {
        return (lo & other.lo) != 0 || (hi & other.hi) != 0;
    }
    bool empty() const { return lo == 0 && hi == 0; }
    friend bool operator==(const GrammemeSet&, const GrammemeSet&) = default;
};

}  // namespace litomer::grammar
