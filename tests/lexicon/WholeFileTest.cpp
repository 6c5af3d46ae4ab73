#include "lexicon/WholeFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "lexicon/DictionaryError.h"

using namespace litomer::lexicon;

namespace {

class WholeFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/lexicon-test-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }
    std::string dir_;
};

// The message of read_whole_file, which read_whole_file_pages must give too.
std::string error_of(const std::string& path) {
    std::string message, pages_message;
    try {
        read_whole_file(path);
    } catch (const DictionaryError& e) {
        message = e.what();
    }
    try {
        read_whole_file_pages(path);
    } catch (const DictionaryError& e) {
        pages_message = e.what();
    }
    EXPECT_EQ(pages_message, message) << path;
    return message;
}

}  // namespace

// Catches a file read short or with its bytes changed.
TEST_F(WholeFileTest, ReadsTheBytes) {
    const std::string path = dir_ + "/a.dic";
    const std::string bytes("1\nкот\0\r\n\xFF", 12);
    std::ofstream(path, std::ios::binary) << bytes;
    EXPECT_EQ(read_whole_file(path), bytes);
    EXPECT_EQ(read_whole_file_pages(path).view(), bytes);
    std::ofstream(dir_ + "/empty", std::ios::binary).flush();
    EXPECT_EQ(read_whole_file(dir_ + "/empty"), "");
    EXPECT_EQ(read_whole_file_pages(dir_ + "/empty").view(), "");
}

// Catches a missing file, a folder or a FIFO taken as empty text, or a FIFO
// that blocks the read.
TEST_F(WholeFileTest, WhatCannotBeReadRaises) {
    EXPECT_EQ(error_of(dir_ + "/none.dic"),
              "Cannot read " + dir_ + "/none.dic: No such file or directory");
    EXPECT_EQ(error_of(dir_), "Cannot read " + dir_ + ": it is a folder");
    ASSERT_EQ(::mkfifo((dir_ + "/fifo").c_str(), 0600), 0);
    EXPECT_EQ(error_of(dir_ + "/fifo"), "Cannot read " + dir_ + "/fifo: not a regular file");
}

// Catches a file without read permission taken as empty. Run by an ordinary
// user (root reads it anyway): see the CMake list.
TEST(UnreadableFileTest, NoPermissionRaises) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads files without read permission";
    char tmpl[] = "/tmp/lexicon-perm-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    const std::string path = std::string(tmpl) + "/ru_RU.aff";
    std::ofstream(path) << "SET UTF-8\n";
    ASSERT_EQ(::chmod(path.c_str(), 0), 0);
    EXPECT_EQ(error_of(path), "Cannot read " + path + ": Permission denied");
    std::system(("rm -rf '" + std::string(tmpl) + "'").c_str());
}
