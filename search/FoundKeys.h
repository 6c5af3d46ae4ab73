// The keys that passed a walk's test (see search/KeyScan.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace litomer {

// The keys that passed a walk's test, in walking order, found before their
// turn: the place of each in the key list and where its words end in the
// results (they are added there at once, as the walk would add them).
struct FoundKeys {
    struct Key {
        uint32_t index;
        uint32_t end;  // results.size() once its words were added
    };
    // The end of a key whose words are still to be looked up.
    static constexpr uint32_t kLookUp = UINT32_MAX;
    // An end for results of that size; a list of as many words as kLookUp
    // (no base holds that many) raises std::length_error.
    static uint32_t end_at(size_t size) {
        if (size >= kLookUp) throw std::length_error("FoundKeys: more words than a walk notes");
        return static_cast<uint32_t>(size);
    }
    std::vector<Key> keys;
    void clear() { keys.clear(); }
};

}  // namespace litomer
