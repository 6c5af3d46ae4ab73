// A grammar file that is missing, truncated or damaged gives a clear error,
// never a crash or a read outside it: at opening (the checksum and the
// structure), and during lookups in a file opened without its checksum.
#include "../support/Cp1251Printer.h"

#include "grammar/GrammarFile.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>

#include "GrammarTestSupport.h"
#include "grammar/GrammarError.h"

namespace litomer::grammar {
namespace {

using Check = GrammarFile::Check;
using test::reseal;

std::string error_of(std::string_view bytes, Check check = Check::whole) {
    try {
        GrammarFile::over(bytes, check);
    } catch (const GrammarError& e) {
        return e.what();
    }
    return "";
}

uint32_t field(const std::string& bytes, size_t at) {
    uint32_t v;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
}
void set_field(std::string& bytes, size_t at, uint32_t v) {
    std::memcpy(bytes.data() + at, &v, 4);
}

class GrammarFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SKIP_WITHOUT_GRAMMAR();
        if (bytes_.empty()) bytes_ = test::read_bytes(test::grammar_file());
    }
    static std::string bytes_;
};
std::string GrammarFileTest::bytes_;

TEST_F(GrammarFileTest, SoundFileOpens) {
    const GrammarFile f = GrammarFile::open(test::grammar_file());
    EXPECT_EQ(f.size(), bytes_.size());
    EXPECT_EQ(f.grammeme_count(), 113u);
    EXPECT_EQ(f.tag_count(), 4880u);
    EXPECT_EQ(f.paradigm_count(), 3256u);
    EXPECT_EQ(error_of(bytes_), "");
}

TEST(GrammarFileErrors, MissingEmptyAndFolderNameThePath) {
    char dir[] = "/tmp/litomer-grammar-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string missing = std::string(dir) + "/none.bin";
    const std::string empty = std::string(dir) + "/empty.bin";
    std::fclose(std::fopen(empty.c_str(), "wb"));
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {{missing, "No such file or directory"},
                 {empty, "shorter than its header"},
                 {dir, "not a regular file"}};
    for (const auto& c : cases) {
        try {
            GrammarFile::open(c.path);
            ADD_FAILURE() << c.path << " opened";
        } catch (const GrammarError& e) {
            EXPECT_NE(std::string(e.what()).find(c.path), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
    std::remove(empty.c_str());
    rmdir(dir);
}

TEST_F(GrammarFileTest, TruncatedOrExtendedFile) {
    for (size_t length : {size_t{0}, size_t{8}, size_t{103}, size_t{104}, bytes_.size() / 2,
                          bytes_.size() - 8, bytes_.size() - 1})
        EXPECT_NE(error_of(std::string_view(bytes_).substr(0, length)), "") << length;
    EXPECT_NE(error_of(bytes_ + std::string(8, '\0')), "");
}

TEST_F(GrammarFileTest, AnyFlippedByteIsFound) {
    // The header byte by byte, then bytes spread over every section.
    std::vector<size_t> at;
    for (size_t i = 0; i < 104; ++i) at.push_back(i);
    for (size_t i = 104; i < bytes_.size(); i += bytes_.size() / 997) at.push_back(i);
    at.push_back(bytes_.size() - 1);
    std::string copy = bytes_;
    for (size_t i : at) {
        copy[i] = static_cast<char>(copy[i] ^ 0x10);
        EXPECT_NE(error_of(copy), "") << "byte " << i;
        copy[i] = bytes_[i];
    }
}

TEST_F(GrammarFileTest, StructuralFaultsBehindAGoodChecksum) {
    // (field offset, value): a count or an offset that leads outside the file.
    const uint32_t huge = 0xFFFFFFF8u;
    const struct {
        size_t field;
        uint32_t value;
        const char* what;
    } cases[] = {
        {16, 0, "grammeme count"},
        {16, 129, "grammeme count"},
        {20, 8, "grammeme names"},
        {24, huge, "tags"},
        {28, 100, "tags"},
        {36, huge, "suffixes"},
        {40, huge, "prefixes"},
        {48, huge, "paradigm index"},
        {56, 0, "paradigm index"},
        {64, 0, "outside the pool"},
        {72, huge, "DAWG units"},
        {80, huge, "DAWG guide"},
        {68, huge, "text pool"},
        {76, 0, "DAWG units"},
        {88, 0, "empty game words"},
        {88, huge, "game words"},
        {92, 8, "game words"},
        {92, huge, "game words"},
        {96, 0, "game tags of another tag count"},
        {96, 1000000, "game tags"},
        {100, huge, "game tags"},
    };
    for (const auto& c : cases) {
        std::string copy = bytes_;
        set_field(copy, c.field, c.value);
        reseal(copy);
        const std::string e = error_of(copy);
        EXPECT_NE(e.find(c.what), std::string::npos) << c.field << ": " << e;
    }
}

TEST_F(GrammarFileTest, NumbersOutOfRangeInTables) {
    // A paradigm naming a tag beyond the table, a tag naming an unknown grammeme.
    std::string copy = bytes_;
    const uint32_t data = field(copy, 60);
    const uint32_t index = field(copy, 52);
    const uint32_t forms = (field(copy, index + 4) - field(copy, index)) / 3;
    const uint16_t bad = 60000;
    std::memcpy(copy.data() + data + 2 * forms, &bad, 2);
    reseal(copy);
    EXPECT_NE(error_of(copy).find("out of range"), std::string::npos);

    copy = bytes_;
    const uint32_t tags = field(copy, 28);
    copy[tags + 15] = '\x40';  // grammeme 126 of 113
    reseal(copy);
    EXPECT_NE(error_of(copy).find("unknown grammeme"), std::string::npos);
}

// Lookups of these words in a file whose DAWG was damaged must end in a
// GrammarError or a (possibly wrong) answer, never a crash: run under the
// sanitizers, a read outside the bytes fails the test.
TEST_F(GrammarFileTest, DamagedDawgNeverReadsOutside) {
    const char* words[] = {"стали", "ёж", "еж", "пальто", "ножницы", "кот", "Петров", "ежевика"};
    const uint32_t units = field(bytes_, 72), units_at = field(bytes_, 76);
    const uint32_t guide_at = field(bytes_, 84);
    std::string copy = bytes_;
    size_t errors = 0, lookups = 0;
    auto try_all = [&]() {
        const Dictionary d = Dictionary::over(copy, Check::structure_only);
        for (const char* w : words) {
            ++lookups;
            try {
                d.parses(utf8_to_cp1251(w));
            } catch (const GrammarError&) {
                ++errors;
            }
        }
    };
    // Units near the root and spread over the array, set to links far outside.
    for (uint32_t u = 0; u < units; u += (u < 1024 ? 1 : units / 512)) {
        const size_t at = units_at + 4 * size_t{u};
        const uint32_t bad = 0xFFFFFC00u | (field(copy, at) & 0x3FF);
        set_field(copy, at, bad);
        try_all();
        set_field(copy, at, field(bytes_, at));
    }
    // Guide bytes flipped (child and sibling labels).
    for (size_t i = 0; i < 2 * size_t{units}; i += 2 * size_t{units} / 509) {
        copy[guide_at + i] = static_cast<char>(copy[guide_at + i] ^ 0x5A);
        try_all();
        copy[guide_at + i] = bytes_[guide_at + i];
    }
    EXPECT_GT(errors, 0u) << "of " << lookups;
    // The guide cut to nothing: every record read ends in an error.
    set_field(copy, 80, 0);
    EXPECT_THROW(Dictionary::over(copy, Check::structure_only).parses(utf8_to_cp1251("кот")),
                 GrammarError);
}

}  // namespace
}  // namespace litomer::grammar
