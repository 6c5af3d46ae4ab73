#include "base/BaseLocation.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "tests/base/TempDir.h"

using namespace litomer;
using namespace litomer::test;

namespace {

// Sets an environment variable for one test.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        had_ = std::getenv(name) != nullptr;
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (had_) {
            ::setenv(name_, old_.c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

  private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

// Catches the base looked for under the executable's own name, or elsewhere
// than beside it when that folder can be written.
TEST(BaseLocationTest, BesideAWritableFolder) {
    TempDir dir;
    EXPECT_EQ(locate_base(dir.file("litomer-cli")), dir.file("litomer.INI"));
    EXPECT_EQ(locate_base(dir.file("litomer")), dir.file("litomer.INI"));
}

// Catches a fallback that ignores XDG_DATA_HOME or the home folder's default.
TEST(BaseLocationTest, ElsewhereWhenTheFolderCannotBeUsed) {
    TempDir dir;
    const std::string exe = dir.file("gone/bin/litomer-cli");  // a folder that is not there
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/data/home");
        EXPECT_EQ(locate_base(exe), "/data/home/litomer/litomer.INI");
    }
    {
        ScopedEnv xdg("XDG_DATA_HOME", "");
        ScopedEnv home("HOME", "/home/u");
        EXPECT_EQ(locate_base(exe), "/home/u/.local/share/litomer/litomer.INI");
    }
}

// Catches an existing base beside an unwritable folder passed over (only
// when the tests do not run as root, who may write anywhere).
TEST(BaseLocationTest, AnExistingBaseBesideAnUnwritableFolder) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes every folder";
    TempDir dir;
    write_bytes(dir.file("litomer.INI"), "[0_0]\r\n");
    ::chmod(dir.path().c_str(), 0555);
    ScopedEnv xdg("XDG_DATA_HOME", "/data/home");
    EXPECT_EQ(locate_base(dir.file("litomer-cli")), dir.file("litomer.INI"));
    ::chmod(dir.path().c_str(), 0755);
    ::unlink(dir.file("litomer.INI").c_str());
    ::chmod(dir.path().c_str(), 0555);
    EXPECT_EQ(locate_base(dir.file("litomer-cli")), "/data/home/litomer/litomer.INI");
}

}  // namespace
