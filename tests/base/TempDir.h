// A temporary folder for a test's base files, removed with the test.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace litomer::test {

class TempDir {
  public:
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "litomer-XXXXXX").string();
        // mkdtemp fills in the X's inside tmpl itself, hence the writable buffer.
        path_ = mkdtemp(tmpl.data());
    }
    ~TempDir() {
        std::error_code ec;
        // Owner rights come back first: remove_all could not empty a folder a test had made
        // read-only. Errors go to ec instead of being thrown from the destructor.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    std::string file(const std::string& name) const { return (path_ / name).string(); }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// A file that cannot be opened gives an empty string.
inline std::string read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void write_bytes(const std::string& path, const std::string& bytes) {
    // The temporary stream closes with this statement, so a read afterwards sees the bytes.
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace litomer::test
