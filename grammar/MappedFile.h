// A whole file mapped read-only into memory.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace litomer::grammar {

// Maps the regular file at path. The bytes stay valid as long as the returned
// owner (or a copy of it) lives. Raises GrammarError "<path>: <reason>" when
// the file cannot be opened, is no regular file or cannot be mapped; an empty
// file gives empty bytes.
struct MappedFile {
    std::shared_ptr<const void> owner;
    std::string_view bytes;
};
MappedFile map_file(const std::string& path);

}  // namespace litomer::grammar
