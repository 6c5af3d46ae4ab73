#include "base/BaseLocation.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "TempDir.h"
#include "base/IniFile.h"
#include "text/Text.h"

namespace litomer {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// A probe over a made-up file system: the listed files exist, the listed
// folders are writable.
BaseLocationProbe fake_probe(std::set<std::string> files, std::set<std::string> writable_dirs,
                             std::string xdg, std::string home) {
    BaseLocationProbe p;
    p.exists = [files](const std::string& path) { return files.count(path) > 0; };
    p.writable = [writable_dirs](const std::string& dir) { return writable_dirs.count(dir) > 0; };
    p.xdg_data_home = std::move(xdg);
    p.home = std::move(home);
    return p;
}

// Catches a broken call taken as a path (the checks held only in debug builds,
// and the build is RelWithDebInfo).
TEST(BaseLocationTest, AnEmptyPathOrAProbeWithoutChecksIsRefused) {
    BaseLocationProbe probe = fake_probe({}, {"/opt"}, "", "/home/u");
    EXPECT_THROW(locate_base("", probe), std::logic_error);
    BaseLocationProbe missing = probe;
    missing.exists = nullptr;
    EXPECT_THROW(locate_base("/opt/litomer", missing), std::logic_error);
    EXPECT_EQ(locate_base("/opt/litomer", probe), "/opt/litomer.INI");
}

// Catches a wrong choice between the executable's folder and the data
// folder, and a relative XDG_DATA_HOME taken as a folder.
TEST(BaseLocationTest, ChoosesBesideTheExecutableWhenThatCanWork) {
    TempDir tmp;  // the data folder is created for real, so it must be scratch space
    const std::string xdg = tmp.file("xdg");
    const std::string home = tmp.file("home");
    struct Case {
        const char* what;
        std::set<std::string> files;
        std::set<std::string> writable;
        std::string xdg;
        std::string expected;
    };
    const Case cases[] = {
        {"writable folder, no base yet", {}, {"/opt/b"}, xdg, "/opt/b/litomer.INI"},
        {"base exists, folder not writable", {"/opt/b/litomer.INI"}, {}, xdg, "/opt/b/litomer.INI"},
        {"no base, folder not writable", {}, {}, xdg, xdg + "/litomer/litomer.INI"},
        {"XDG_DATA_HOME unset", {}, {}, "", home + "/.local/share/litomer/litomer.INI"},
        {"XDG_DATA_HOME relative", {}, {}, "rel/data", home + "/.local/share/litomer/litomer.INI"},
        {"another file beside is not the base",
         {"/opt/b/litomer.ini"},
         {},
         xdg,
         xdg + "/litomer/litomer.INI"},
    };
    for (const Case& c : cases) {
        const auto probe = fake_probe(c.files, c.writable, c.xdg, home);
        EXPECT_EQ(locate_base("/opt/b/litomer", probe), c.expected) << c.what;
        // The terminal program finds the same base as the window.
        EXPECT_EQ(locate_base("/opt/b/litomer-cli", probe), c.expected) << c.what << ", cli";
    }
}

// Catches the base looked for under another name than the executable's
// (a renamed program keeps a base of its own name).
TEST(BaseLocationTest, NamedAfterTheExecutable) {
    const auto probe = fake_probe({}, {"/opt/b"}, "/x", "/h");
    const std::pair<const char*, const char*> cases[] = {
        {"/opt/b/litomer", "/opt/b/litomer.INI"}, {"/opt/b/words", "/opt/b/words.INI"},
        {"/opt/b/words.bin", "/opt/b/words.INI"}, {"/opt/b/words-cli", "/opt/b/words.INI"},
        {"/opt/b/-cli", "/opt/b/-cli.INI"},
    };
    for (const auto& [exe, base] : cases) EXPECT_EQ(locate_base(exe, probe), base) << exe;
}

// Catches a data folder that is not created, or created open to others.
TEST(BaseLocationTest, CreatesTheDataFolderPrivately) {
    TempDir tmp;
    const std::string xdg = tmp.file("a/b");  // neither exists yet
    const auto probe = fake_probe({}, {}, xdg, tmp.file("home"));
    const std::string base = locate_base("/usr/bin/litomer", probe);
    EXPECT_EQ(base, xdg + "/litomer/litomer.INI");
    struct stat st {};
    ASSERT_EQ(stat((xdg + "/litomer").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_FALSE(fs::exists(base))
        << "only the folder is made; the base comes with its first write";
    // A second start finds the folder there and picks the same file.
    EXPECT_EQ(locate_base("/usr/bin/litomer", probe), base);
}

// Catches the real probe misjudging a writable folder (the build folder case).
TEST(BaseLocationTest, RealProbeKeepsTheBaseBesideAWritableFolder) {
    TempDir tmp;
    const std::string exe = tmp.file("litomer");
    EXPECT_EQ(locate_base(exe), tmp.file("litomer.INI"));
    EXPECT_FALSE(fs::exists(tmp.file("litomer.INI")));
}

// The two cases of a folder the user cannot write, on the real file system.
// Root may write anywhere, so these run only for an ordinary user; the
// decision itself is covered above for everyone.
class UnwritableFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
        fs::create_directories(bin_);
    }
    void TearDown() override {
        std::error_code ec;  // the folder is missing when SetUp skipped
        fs::permissions(bin_, fs::perms::owner_all, fs::perm_options::add, ec);
    }
    BaseLocationProbe probe() const {
        BaseLocationProbe p = system_probe();
        p.xdg_data_home = tmp_.file("xdg");
        return p;
    }
    TempDir tmp_;
    const std::string bin_ = tmp_.file("bin");
};

// Catches a base beside a read-only folder being moved away from its data,
// and a failed write there not being reported.
TEST_F(UnwritableFolderTest, ExistingBaseIsUsedAndItsWritesFail) {
    const std::string beside = bin_ + "/litomer.INI";
    test::write_bytes(beside, "[0_0]\r\n");
    fs::permissions(bin_, fs::perms::owner_read | fs::perms::owner_exec);
    ASSERT_EQ(locate_base(bin_ + "/litomer", probe()), beside);
    IniFile ini(beside);
    try {
        ini.WriteString("0_0", "about", "x");
        FAIL() << "a write into a read-only folder must fail";
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), "Unable to write to " + beside);
    }
}

// Catches the base being put where it can never be written.
TEST_F(UnwritableFolderTest, NoBaseGoesToTheDataFolder) {
    fs::permissions(bin_, fs::perms::owner_read | fs::perms::owner_exec);
    const std::string base = locate_base(bin_ + "/litomer", probe());
    EXPECT_EQ(base, tmp_.file("xdg") + "/litomer/litomer.INI");
    EXPECT_TRUE(fs::is_directory(tmp_.file("xdg") + "/litomer"));
    IniFile ini(base);
    ini.WriteString("0_0", "about", "x");
    EXPECT_TRUE(fs::exists(base));
}

}  // namespace
}  // namespace litomer
