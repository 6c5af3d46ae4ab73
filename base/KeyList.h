// A list of short texts kept in one buffer: the search engines gather the
// letter keys of one word length here without an allocation per key.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace litomer {

class KeyList {
  public:
    void clear() {
        bytes_.clear();
        ends_.clear();
    }
    void push_back(std::string_view s) {
        bytes_.append(s);
        ends_.push_back(static_cast<uint32_t>(bytes_.size()));
    }
    size_t size() const { return ends_.size(); }
    bool empty() const { return ends_.empty(); }
    std::string_view operator[](size_t i) const {
        uint32_t b = i == 0 ? 0 : ends_[i - 1];
        return std::string_view(bytes_).substr(b, ends_[i] - b);
    }
    void reserve(size_t keys, size_t bytes) {
        ends_.reserve(keys);
        bytes_.reserve(bytes);
    }

  private:
    std::string bytes_;
    std::vector<uint32_t> ends_;
};

}  // namespace litomer
