// One entry found by its key alone, in whatever section it stands.
#pragma once

#include <string>
#include <string_view>

namespace litomer {

struct KeyHit {
    const std::string* section;  // the name of the section it stands in
    std::string_view value;      // its value (empty for an empty one)
};

}  // namespace litomer
