// The keys that passed a walk's test (see search/KeyScan.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace litomer {

// The keys that passed a walk's test, in walking order, found before their
// turn: the place of each in the key list and where its words end in the
// results (they are added there at once, as the walk would add them).
struct FoundKeys {
    struct Key {
        uint32_t index;
        size_t end;  // results.size() once its words were added
    };
    // The end of a key whose words are still to be looked up.
    static constexpr size_t kLookUp = SIZE_MAX;
    std::vector<Key> keys;
    void clear() { keys.clear(); }
};

}  // namespace litomer
