// Where the programs look for the grammar file: share/litomer beside their folder.
#include "grammar/GrammarLocation.h"

#include <gtest/gtest.h>

namespace litomer::grammar {
namespace {

TEST(GrammarLocationTest, ShareFolderBesideTheExecutablesFolder) {
    const struct {
        const char* exe;
        const char* file;
    } cases[] = {
        {"/usr/bin/litomer", "/usr/bin/../share/litomer/grammar-ru.bin"},
        {"/opt/x/bin/litomer-cli", "/opt/x/bin/../share/litomer/grammar-ru.bin"},
        {"build/cli/litomer-cli", "build/cli/../share/litomer/grammar-ru.bin"},
        {"litomer", "./../share/litomer/grammar-ru.bin"},
        {"/litomer", "/../share/litomer/grammar-ru.bin"},
    };
    for (const auto& c : cases) EXPECT_EQ(grammar_file_for(c.exe), c.file) << c.exe;
}

}  // namespace
}  // namespace litomer::grammar
