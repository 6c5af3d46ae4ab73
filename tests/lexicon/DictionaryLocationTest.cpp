/*
 * Checks how a list of folders is built from environment values, and how a dictionary name is then
 * looked up in those folders for its .aff and .dic pair. The environment is passed in as plain
 * values, so the folder order is tested without touching the process's own variables. The lookup
 * runs on real files in a temporary tree.
 */
#include "lexicon/DictionaryLocation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace litomer::lexicon;
namespace fs = std::filesystem;

// Catches a folder hunspell looks in left out, or the order changed.
TEST(DictionaryLocationTest, FoldersInOrder) {
    // The trailing slash of "/b/" and the empty item after the last colon must vanish; the empty
    // second value falls back to the home folder.
    DictionaryEnvironment env{"/a:/b/:", "", "/home/u", ""};
    EXPECT_EQ(dictionary_folders(env),
              (std::vector<std::string>{"/a", "/b", "/home/u/.local/share/hunspell",
                                        "/usr/share/hunspell", "/usr/local/share/hunspell"}));
    // /usr/share comes out once and before /d1, though listed after it.
    env = {"", "/x/data", "/home/u", "/d1:/usr/share"};
    EXPECT_EQ(
        dictionary_folders(env),
        (std::vector<std::string>{"/x/data/hunspell", "/usr/share/hunspell", "/d1/hunspell"}));
}

// Catches a folder taken with only one of the two files, or a later folder
// preferred to an earlier one.
TEST(DictionaryLocationTest, FindsTheFirstFolderWithBothFiles) {
    char tmpl[] = "/tmp/lexicon-loc-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    const fs::path root = tmpl;
    fs::create_directories(root / "one");
    fs::create_directories(root / "two");
    fs::create_directories(root / "three/ru_RU.aff");  // a folder is no file
    std::ofstream(root / "one/ru_RU.dic") << "1\nкот\n";
    std::ofstream(root / "three/ru_RU.dic") << "1\nкот\n";
    std::ofstream(root / "two/ru_RU.aff") << "SET UTF-8\n";
    std::ofstream(root / "two/ru_RU.dic") << "1\nкот\n";
    // The two incomplete folders come first, so a lookup content with either one fails here.
    const std::string list =
        (root / "one").string() + ":" + (root / "three").string() + ":" + (root / "two").string();
    const DictionaryEnvironment env{list, (root / "none").string(), "", (root / "none").string()};
    const auto found = find_dictionary("ru_RU", env);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->aff, (root / "two/ru_RU.aff").string());
    EXPECT_EQ(found->dic, (root / "two/ru_RU.dic").string());
    EXPECT_FALSE(find_dictionary("xx_XX", env));
    fs::remove_all(root);
}

TEST(DictionaryLocationTest, AffBesideTheDic) {
    EXPECT_EQ(dictionary_beside("/x/ru.dic").aff, "/x/ru.aff");
    // The dot belongs to the folder, so .aff is appended, not swapped in.
    EXPECT_EQ(dictionary_beside("my.d/words").aff, "my.d/words.aff");
}
