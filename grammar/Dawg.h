// The DAWG of the words (units and guide, as the morphological analysers
// build it): a word's bytes lead from the root to a node; after the separator
// byte 1, each path of four bytes below it holds a paradigm and form number.
//
// Every step checks its link: a link outside the units or the guide raises
// GrammarError, so a damaged file is never read out of bounds.
#pragma once

#include <cstdint>
#include <cstring>

#include "grammar/GrammarError.h"

namespace litomer::grammar {

class Dawg {
  public:
    static constexpr uint32_t kMissing = UINT32_MAX;
    static constexpr uint32_t kRoot = 0;

    // units: unit_count 32-bit units; guide: 2 bytes for each of guide_units.
    Dawg(const char* units, uint32_t unit_count, const unsigned char* guide, uint32_t guide_units)
        : units_(units), count_(unit_count), guide_(guide), guide_units_(guide_units) {}

    // The node reached from node (a node this object gave) by byte c, or
    // kMissing when there is none.
    uint32_t follow(uint32_t node, unsigned char c) const {
        const uint32_t u = unit(node);
        const uint32_t offset = (u >> 10) << ((u & kExtensionBit) >> 6);
        const uint32_t next = node ^ offset ^ c;
        if (next >= count_) throw GrammarError("damaged grammar file: a DAWG link outside it");
        return (unit(next) & (kIsLeafBit | 0xFF)) == c ? next : kMissing;
    }
    // A key ends at node.
    bool has_value(uint32_t node) const { return (unit(node) & kHasLeafBit) != 0; }
    // The label of node's first child (0: none) and of its next sibling (0: none).
    unsigned char child(uint32_t node) const { return guide_at(2 * uint64_t{node}); }
    unsigned char sibling(uint32_t node) const { return guide_at(2 * uint64_t{node} + 1); }

  private:
    static constexpr uint32_t kHasLeafBit = 1u << 8;
    static constexpr uint32_t kExtensionBit = 1u << 9;
    static constexpr uint32_t kIsLeafBit = 1u << 31;

    uint32_t unit(uint32_t node) const {
        uint32_t u;
        std::memcpy(&u, units_ + 4 * uint64_t{node}, 4);
        return u;
    }
    unsigned char guide_at(uint64_t at) const {
        if (at >= 2 * uint64_t{guide_units_})
            throw GrammarError("damaged grammar file: a DAWG node without a guide");
        return guide_[at];
    }

    const char* units_;
    uint32_t count_;
    const unsigned char* guide_;
    uint32_t guide_units_;
};

}  // namespace litomer::grammar
