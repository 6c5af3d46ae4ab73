#include "base/WordBase.h"

#include "tests/support/Cp1251Printer.h"
// (the printer comes before the rest of GoogleTest)
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>

#include <filesystem>
#include <stdexcept>

#include "base/LetterKey.h"
#include "base/WriteBatch.h"
#include "tests/base/FaultyFileSystem.h"
#include "tests/base/TempDir.h"
#include "text/Text.h"

using namespace litomer;
using namespace litomer::literals;
using litomer::test::read_bytes;
using litomer::test::TempDir;
using litomer::test::write_bytes;
using Added = WordBase::Added;
using Moment = FileSystem::Moment;

namespace {

const std::string kData = LITOMER_TEST_DATA;

// A base as the program leaves it after its first start.
void write_about(IniFile& ini) {
    ini.WriteString("0_0", "developer", "Литомер team"_w);
    ini.WriteString("0_0", "site(2010)", "https://litomer.example");
    ini.WriteString("0_0", "about", "Программа литомер полезна всем))"_w);
    ini.WriteString("0_0", "language", "Слово за слово"_w);
}

void add_seeds(WordBase& base) {
    for (auto w : {"ТРОВИЛ", "ПРИМЕР", "КУЗМЕНТ", "ПРОГРАММИСТ"})
        EXPECT_EQ(base.add_word(utf8_to_cp1251(w)), Added::kAdded);
}

// The n-th distinct six-letter key made of the letters А..Я (no two are anagrams).
std::string six_letter_word(int n) {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> all;
        std::string k(6, '\0');
        for (int a = 0; a < 20; ++a)
            for (int b = a; b < 20; ++b)
                for (int c = b; c < 20 && all.size() < 1000; ++c) {
                    k = {char(0xC0 + a), char(0xC0 + b), char(0xC0 + c),
                         char(0xE0 - 1), char(0xE0 - 1), char(0xE0 - 1)};
                    all.push_back(k);
                }
        return all;
    }();
    return keys.at(n);
}

class WordBaseTest : public ::testing::Test {
  protected:
    TempDir dir;
    std::string path = dir.file("litomer.INI");
    IniFile ini{path};
    WordBase base{ini};
};

}  // namespace

// Catches any byte of the base file that differs from the golden file after the
// seeds and two adds.
TEST_F(WordBaseTest, WorkedExampleFileByteForByte) {
    write_about(ini);
    add_seeds(base);
    EXPECT_EQ(base.add_word("ЛЕТО"_w), Added::kAdded);
    EXPECT_EQ(base.add_word("ТЕЛО"_w), Added::kAdded);
    EXPECT_EQ(read_bytes(path), read_bytes(kData + "/worked_example.ini"));
    EXPECT_EQ(base.longest_length(), 11);
}

// Catches a present word added again (case, blanks, every word of the value
// compared), and anagrams not joined in one entry.
TEST_F(WordBaseTest, AddingToTheWorkedExample) {
    write_bytes(path, read_bytes(kData + "/worked_example.ini"));
    std::string before = read_bytes(path);
    // Present already: every stored word of a value is compared, whatever the case and blanks.
    for (auto w : {"пример", "ЛЕТО", " тело ", "Лето"})
        EXPECT_EQ(base.add_word(utf8_to_cp1251(w)), Added::kAlreadyThere) << w;
    EXPECT_EQ(read_bytes(path), before);
    EXPECT_EQ(base.add_word("КОТ"_w), Added::kAdded);
    EXPECT_EQ(base.add_word("ток"_w), Added::kAdded);
    EXPECT_EQ(base.add_word("Кто"_w), Added::kAdded);
    EXPECT_EQ(read_bytes(path), before + "[3_0]\r\nКОТ=КОТ|ТОК|КТО\r\n"_w);
}

// Catches a blank word or one with "|" or "=" that is stored, or a refusal that
// writes the file.
TEST_F(WordBaseTest, NoWordsAreRefusedAndWriteNothing) {
    write_bytes(path, read_bytes(kData + "/worked_example.ini"));
    std::string before = read_bytes(path);
    for (auto w : {"", "   ", "\t", "ЛЕ|ТО", "КО=Т", "="})
        EXPECT_EQ(base.add_word(utf8_to_cp1251(w)), Added::kRefused) << w;
    EXPECT_EQ(read_bytes(path), before);
}

// Catches words stored that break the file when it is read back (a key read
// as a section header or a comment, a line split by a line break) and words
// of any length.
TEST(WordBaseStorable, TheOneRuleOfWhichWordsTheBaseCanStore) {
    struct Case {
        std::string word;
        bool storable;
    } cases[] = {
        {"лето"_w, true},
        {"  лето\t"_w, true},  // blanks and tabs at the ends are trimmed first
        {"кто-то"_w, true},
        {"а б"_w, false},  // key "АБ ": the reader cuts the blank off
        {"нью йорк"_w, false},
        {"a b", false},        // key " AB"
        {"кот x-1"_w, false},  // key "КОТ -1X": blank inside the key, refused all the same
        {"Wi-Fi", true},
        {"а[б"_w, true},  // its key begins with the Cyrillic letters
        {"а;"_w, true},
        {"a[", true},  // key "A[": "A" sorts before "["
        {"", false},
        {" \t ", false},
        {"ле|то"_w, false},
        {"ле=то"_w, false},
        {"[", false},
        {"[[", false},
        {"[_", false},  // key "[_"
        {";", false},
        {";a", false},   // key ";A"
        {"; k", false},  // key " ;K": the blank before ";" is passed over when read
        {"k ;", false},
        {"[ 1", false},  // key " 1["
        {"[1", true},    // key "1["
        {"[a", true},    // key "A["
        {"ле\rто"_w, false},
        {"ле\nто"_w, false},
        {"ле\tто"_w, false},
        {std::string("ле\0то"_w.view().data(), 5), false},
        {"ле\x7Fто"_w, false},
        {"caf" + std::string(1, kNoCp1251Char), false},
        {std::string(WordBase::kMaxWordLength, '\xE0'), true},
        {" " + std::string(WordBase::kMaxWordLength, '\xE0') + " ", true},
        {std::string(WordBase::kMaxWordLength + 1, '\xE0'), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WordBase::can_store(c.word), c.storable) << testing::PrintToString(c.word);
}

// Catches refused words that are written all the same, and storable ones that
// do not read back after a fresh read of the file.
TEST_F(WordBaseTest, RefusedWordsWriteNothingAndStoredOnesReadBack) {
    write_bytes(path, read_bytes(kData + "/worked_example.ini"));
    const std::string before = read_bytes(path);
    for (const std::string& w :
         std::vector<std::string>{"[["_w, ";"_w, "ле\r\nто"_w, "ле\x7Fто"_w,
                                  std::string(WordBase::kMaxWordLength + 1, '\xE0')})
        EXPECT_EQ(base.add_word(w), Added::kRefused) << testing::PrintToString(w);
    EXPECT_EQ(read_bytes(path), before);
    EXPECT_EQ(base.longest_length(), 0) << "a refused word raises no length";

    const std::string longest(WordBase::kMaxWordLength, '\xE0');
    for (const std::string& w : std::vector<std::string>{"а[б"_w, "a[", longest})
        EXPECT_EQ(base.add_word(w), Added::kAdded);
    IniFile again(path);
    WordBase reread(again);
    WordList results;
    EXPECT_EQ(reread.find_anagrams("а[б"_w, results), 1);
    EXPECT_EQ(reread.find_anagrams("a[", results), 1);
    EXPECT_EQ(reread.find_anagrams(longest, results), 1);
    EXPECT_EQ(reread.find_anagrams("пример"_w, results), 1) << "the file still reads";
    for (const std::string& w : std::vector<std::string>{"а[б"_w, "a[", longest})
        EXPECT_EQ(reread.add_word(w), Added::kAlreadyThere);
}

// Catches section numbers of a hand-edited file that size tables (gigabytes
// for [999999999_0]) or overflow ([2147483647_0]): such a section is kept in
// the file and read by no search.
TEST_F(WordBaseTest, HugeSectionNumbersAreNoBuckets) {
    for (const std::string name : {"999999999_0", "99999999_0", "2147483647_0", "6_2147483647",
                                   "6_999999999", "256_0", "200", "2147483647"}) {
        SCOPED_TRACE(name);
        const std::string hostile = "[" + name + "]\r\nЕИМПРР=ЛИШНЕЕ\r\n"_w;
        write_bytes(path, read_bytes(kData + "/worked_example.ini") + hostile);
        IniFile file(path);
        WordBase words(file);
        EXPECT_EQ(words.largest_length_prefix(), 11);
        WordList results;
        EXPECT_EQ(words.find_anagrams("пример"_w, results), 1);
        EXPECT_EQ(results, (std::vector<std::string>{"пример"_w}));
        KeyList keys;
        words.bucket_keys(6, 0, keys);
        EXPECT_EQ(keys.size(), 2u);
        EXPECT_EQ(words.add_word("кот"_w), Added::kAdded);
        EXPECT_EQ(words.add_word("кот"_w), Added::kAlreadyThere);
        EXPECT_EQ(words.find_anagrams("ток"_w, results), 1);
        const std::string after = read_bytes(path);
        EXPECT_NE(after.find(hostile), std::string::npos) << "kept as it was";
    }
}

// Catches inner hyphens dropped from a word or its key.
TEST_F(WordBaseTest, InnerHyphensStayInWordAndKey) {
    EXPECT_EQ(base.add_word(" кто-то "_w), Added::kAdded);
    EXPECT_EQ(ini.ReadString("6_0", "КООТТ-"_w), "КТО-ТО"_w);
}

// Catches a blank inside the letters dropped by the lookup (the key was
// made twice, and the second time lost its blanks): "к о т" is no anagram
// of кот, as "к т" holds no known letters of it.
TEST_F(WordBaseTest, BlanksInsideTheLettersFindNothing) {
    ASSERT_EQ(base.add_word("кот"_w), Added::kAdded);
    WordList results;
    EXPECT_EQ(base.find_anagrams(" ток "_w, results), 1) << "blanks at the ends are cut";
    for (const std::string& letters :
         std::vector<std::string>{"к о т"_w, "к от"_w, "ко т"_w, "ток "_w + "\t" + "x"}) {
        results.clear();
        EXPECT_EQ(base.find_anagrams(letters, results), 0) << testing::PrintToString(letters);
        EXPECT_TRUE(results.empty());
    }
}

// Catches a word reported added that its own anagram search does not find,
// at once or after a fresh read of the file (a key whose blank the reader
// cut off, a key read as a header or a comment), and one that a second add
// takes again. Every word the storable rule lets through must pass.
TEST_F(WordBaseTest, EveryStoredWordIsFoundByItsOwnAnagram) {
    std::vector<std::string> words = {"нью йорк"_w,
                                      " нью йорк "_w,
                                      "кот x"_w,
                                      "x кот"_w,
                                      "кот x-1"_w,
                                      "a b",
                                      "[ 1",
                                      "; k",
                                      "а;"_w,
                                      ";а"_w,
                                      "а["_w,
                                      "[а"_w,
                                      "a[",
                                      "[a",
                                      "[1",
                                      "1;",
                                      "]",
                                      "]a",
                                      "a]",
                                      "\"кот\""_w,
                                      "'кот'"_w,
                                      "кот;"_w,
                                      "#кот"_w,
                                      "кот="_w,
                                      "ёлка"_w,
                                      "ЁЛКА"_w,
                                      "Ђђ"_w,
                                      "\xA0" + "кот"_w,
                                      "кот"_w + "\xA0",
                                      "-",
                                      "--",
                                      "кто-то"_w,
                                      "Wi-Fi",
                                      "123",
                                      "  лето\t"_w,
                                      std::string(WordBase::kMaxWordLength, 'z')};
    // Every character of the code page alone, between letters and before one.
    for (int b = 1; b < 256; ++b) {
        const char c = static_cast<char>(b);
        words.push_back(std::string(1, c));
        words.push_back("а"_w + c + "б"_w);
        words.push_back(std::string(1, c) + "я"_w);
        words.push_back(std::string("z") + c);
    }
    std::vector<std::string> stored;
    base.begin_batch();
    for (const std::string& w : words) {
        SCOPED_TRACE(testing::PrintToString(w));
        const bool storable = WordBase::can_store(w);
        const bool fresh =
            std::find(stored.begin(), stored.end(), AnsiUpperCase(Trim(w))) == stored.end();
        EXPECT_EQ(base.add_word(w), !storable ? Added::kRefused
                                    : fresh   ? Added::kAdded
                                              : Added::kAlreadyThere);
        if (storable && fresh) stored.push_back(AnsiUpperCase(Trim(w)));
    }
    base.end_batch();
    ASSERT_GT(stored.size(), 500u);
    IniFile again(path);
    WordBase reread(again);
    for (WordBase* b : {&base, &reread}) {
        for (const std::string& w : stored) {
            SCOPED_TRACE(testing::PrintToString(w));
            WordList results;
            b->find_anagrams(AnsiLowerCase(w), results);
            EXPECT_NE(std::find(results.begin(), results.end(), AnsiLowerCase(w)), results.end());
            EXPECT_EQ(b->add_word(w), Added::kAlreadyThere) << "already there";
        }
    }
}

// Catches a bucket that takes a 101st key, a new bucket put elsewhere than at
// the end, and an anagram of a full bucket's key sent to a new bucket.
TEST_F(WordBaseTest, BucketsHoldAHundredKeysAndNewOnesOpenAtTheEnd) {
    base.begin_batch();
    for (int i = 0; i < 100; ++i) ASSERT_EQ(base.add_word(six_letter_word(i)), Added::kAdded);
    base.end_batch();
    EXPECT_EQ(base.add_word("ЛЕТО"_w), Added::kAdded);
    EXPECT_EQ(base.bucket_count(6), 1);
    // The 101st six-letter key opens 6_1 at the end of the file.
    std::string w101 = six_letter_word(100);
    EXPECT_EQ(base.add_word(w101), Added::kAdded);
    std::vector<std::string> sections;
    ini.ReadSections(sections);
    EXPECT_EQ(sections, (std::vector<std::string>{"6_0", "4_0", "6_1"}));
    EXPECT_EQ(ini.ReadString("6_1", w101), w101);
    // An anagram of a key in the full bucket joins its entry there.
    std::string first = six_letter_word(1);
    std::string anagram = first;
    std::swap(anagram[0], anagram[5]);
    EXPECT_EQ(base.add_word(anagram), Added::kAdded);
    EXPECT_EQ(ini.ReadString("6_0", first), first + "|" + anagram);
    std::vector<std::string> keys;
    ini.ReadSection("6_0", keys);
    EXPECT_EQ(keys.size(), 100u);
}

// Catches a new key that skips a bucket with room, or opens a bucket too early.
TEST_F(WordBaseTest, NewKeyGoesToTheFirstBucketWithRoom) {
    // 6_0 full, 6_1 with room: a new key joins 6_1; both full: 6_2 opens.
    std::string text = "[6_0]\r\n";
    for (int i = 0; i < 100; ++i) text += six_letter_word(i) + "=" + six_letter_word(i) + "\r\n";
    text += "[6_1]\r\n";
    for (int i = 100; i < 140; ++i) text += six_letter_word(i) + "=" + six_letter_word(i) + "\r\n";
    write_bytes(path, text);
    EXPECT_EQ(base.add_word(six_letter_word(500)), Added::kAdded);
    EXPECT_EQ(ini.ReadString("6_1", six_letter_word(500)), six_letter_word(500));
    for (int i = 600; i < 659; ++i) ASSERT_EQ(base.add_word(six_letter_word(i)), Added::kAdded);
    EXPECT_EQ(base.bucket_count(6), 2);
    EXPECT_EQ(base.add_word(six_letter_word(700)), Added::kAdded);
    EXPECT_EQ(base.bucket_count(6), 3);
    EXPECT_EQ(ini.ReadString("6_2", six_letter_word(700)), six_letter_word(700));
}

// Catches a longer word that leaves the longest length (and the range maxima)
// behind.
TEST_F(WordBaseTest, LongerWordRaisesTheLongestLength) {
    write_bytes(path, read_bytes(kData + "/worked_example.ini"));
    base.set_longest_length(11);
    EXPECT_EQ(base.add_word("ПРОГРАММИСТ"_w), Added::kAlreadyThere);
    EXPECT_EQ(base.longest_length(), 11);
    EXPECT_EQ(base.add_word("ПРЕДУПРЕЖДЕНИЕ1"_w), Added::kAdded);
    EXPECT_EQ(base.longest_length(), 15);
    EXPECT_EQ(base.bucket_count(15), 1);
    EXPECT_EQ(base.largest_length_prefix(), 15);
}

// Catches anagrams found in another order than stored, not lower-cased, or found
// for a word of other letters.
TEST_F(WordBaseTest, FindAnagramsListsStoredWordsLowerCaseInStoredOrder) {
    write_bytes(path, read_bytes(kData + "/worked_example.ini"));
    WordList results;
    EXPECT_EQ(base.find_anagrams("телО "_w, results), 2);
    EXPECT_EQ(base.find_anagrams("риепрм"_w, results), 1);
    EXPECT_EQ(base.find_anagrams("ЕИМПРР"_w, results), 1);
    EXPECT_EQ(base.find_anagrams("ДЕВЯТЬБУК"_w, results), 0);
    EXPECT_EQ(base.find_anagrams("ЛЕТА"_w, results), 0);
    EXPECT_EQ(base.find_anagrams("  ", results), 0);
    EXPECT_EQ(results, (std::vector<std::string>{"лето"_w, "тело"_w, "пример"_w, "пример"_w}));
}

// Catches a section name with no number that is skipped silently by an add or a
// lookup instead of raising, or an add that writes before the error.
TEST_F(WordBaseTest, SectionNameWithoutNumericPrefixFailsAddsAndLookups) {
    write_bytes(path, read_bytes(kData + "/worked_example.ini") + "[abc]\r\n[12_0]\r\n");
    EXPECT_EQ(base.largest_length_prefix(), 12) << "start-up skips the bad name";
    std::string before = read_bytes(path);
    WordList results;
    for (auto call : {0, 1}) {
        try {
            if (call == 0)
                base.add_word("КОТ"_w);
            else
                base.find_anagrams("ЛЕТО"_w, results);
            FAIL() << "no error";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.message(), "'abc' is not a valid integer value");
        }
    }
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(read_bytes(path), before);
    // A name without "_" gives its whole text as the prefix.
    write_bytes(path, "[about]\r\n");
    try {
        base.add_word("КОТ"_w);
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.message(), "'about' is not a valid integer value");
    }
}

// Catches a gathered key list that gives other words than a lookup, or stale
// keys after the file was replaced.
TEST_F(WordBaseTest, KeyListGivesTheWordsALookupWouldGive) {
    // 3_2 repeats a key of 3_0 by hand and 3_3 holds a key of the wrong length:
    // the words are those a lookup of the key finds.
    write_bytes(path,
                "[3_0]\r\nАБВ=АБВ|БВА\r\n[3_1]\r\nВГД=ВГД\r\n[3_2]\r\nАБВ=ЛИШНЕЕ\r\n"
                "[3_3]\r\nАБ=АБ\r\n"_w);
    ini.refresh();
    KeyList keys;
    for (auto s : {"3_0", "3_1", "3_2", "3_3"}) ini.peek_keys(s, keys);
    ASSERT_EQ(keys.size(), 4u);
    WordList words;
    for (size_t i = 0; i < keys.size(); ++i) base.find_anagrams_at(keys, i, words);
    EXPECT_EQ(words, (std::vector<std::string>{"абв"_w, "бва"_w, "вгд"_w, "абв"_w, "бва"_w}));
    // Read again from disk: the gathered keys are gone, not wrong.
    write_bytes(path + ".new", "[9_0]\r\n");
    ASSERT_EQ(::rename((path + ".new").c_str(), path.c_str()), 0);
    ini.refresh();
    EXPECT_EQ(keys[0], "");
    EXPECT_EQ(base.find_anagrams_at(keys, 0, words), 0);
}

// Catches a scan that reads a key's words on its line where a lookup would
// find others: a key that stands in two sections, one that is not its own
// letter key, one of another length, one with blanks around it or a '=' in
// it, and any key of a length not indexed.
TEST_F(WordBaseTest, WordsInLineOnlyWhereTheLineHoldsTheLookupsWords) {
    write_bytes(path,
                "[3_0]\r\nАБВ=АБВ|БВА\r\nВАБ=ВАБ\r\nГДЕ=\r\n[3_1]\r\nВГД=ВГД\r\n"
                "[3_2]\r\nАБВ=ЛИШНЕЕ\r\n[3_3]\r\nАБ=АБ\r\n ЕЖЗ =ЕЖЗ\r\nАБ==АБ\r\n"_w);
    ini.refresh();
    KeyList keys;
    base.length_keys(3, keys);
    ASSERT_EQ(keys.size(), 8u);
    std::string_view key, text;
    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_FALSE(base.words_in_line(keys.line(i), 3, key, text)) << "not indexed: key " << i;
    ini.index_key_length(3);
    const bool in_line[] = {false, false, true, true, false, false, false, false};
    for (size_t i = 0; i < keys.size(); ++i) {
        ASSERT_EQ(base.words_in_line(keys.line(i), 3, key, text), in_line[i]) << "key " << i;
        if (!in_line[i]) continue;
        EXPECT_EQ(key, keys[i]);
        WordList read, looked_up;
        WordBase::add_words_of(text, read);
        base.find_anagrams_at(keys, i, looked_up);
        EXPECT_EQ(read, looked_up) << "key " << i;
    }
}

// Catches keys gathered after bulk work (an import announces its size) whose
// letter masks are missing or wrong: a search passes over a key whose mask
// lacks one of the letters it looks for.
TEST_F(WordBaseTest, KeysAddedInBulkHaveTheirLetterMasksWhenGathered) {
    add_seeds(base);
    ini.reserve(3);
    const std::vector<std::string> words{"ПОЛЕ"_w, "ЛОЖКА"_w, "ЯМА"_w};
    {
        WriteBatch batch(base, std::chrono::seconds(10));
        for (const std::string& w : words) EXPECT_EQ(base.add_word(w), Added::kAdded);
        batch.close();
    }
    for (int length : {3, 4, 5}) {
        KeyList keys;
        base.length_keys(length, keys);
        ASSERT_FALSE(keys.empty()) << length;
        for (size_t i = 0; i < keys.size(); ++i)
            EXPECT_EQ(keys.letters(i), letter_mask(keys[i])) << "key " << keys[i];
    }
}

TEST_F(WordBaseTest, AnImportKilledMidWayLeavesTheLastCheckpoint) {
    // A child process imports, checkpoints, goes on adding and is killed in
    // the middle of writing the next checkpoint (more than one step of text).
    auto long_word = [](int i) {
        return std::string(70, static_cast<char>(0xC0 + i % 32)) + IntToStr(i);
    };
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        IniFile own(path);
        WordBase words(own);
        words.begin_batch();
        for (int i = 0; i < 3000; ++i) words.add_word("первое"_w + IntToStr(i));
        words.checkpoint();
        for (int i = 0; i < 80000; ++i) words.add_word(long_word(i));
        words.checkpoint_step(std::chrono::milliseconds(0));  // a write begins...
        ::kill(::getpid(), SIGKILL);                          // ...and never ends
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    WordList results;
    for (int i = 0; i < 3000; ++i) {
        results.clear();
        base.find_anagrams("первое"_w + IntToStr(i), results);
        ASSERT_NE(std::find(results.begin(), results.end(), "первое"_w + IntToStr(i)),
                  results.end())
            << "every word of the checkpoint: " << i;
    }
    EXPECT_EQ(base.find_anagrams(long_word(0), results), 0) << "nothing after it";
}

// Two windows importing different lists at once, and a third adding single
// words meanwhile: before, the last import to write replaced the file with
// its own memory and the other list was lost.
TEST_F(WordBaseTest, ImportsAndAddsOfThreeProcessesAtOnceAllReachTheBase) {
    constexpr int kWords = 20000, kSingles = 150;
    // Anagrams on purpose: both lists put words under the same keys.
    auto first = [](int i) { return "слово"_w + IntToStr(i); };
    auto second = [](int i) { return "волос"_w + IntToStr(i); };
    auto single = [](int i) { return "одиночка"_w + IntToStr(i); };
    auto run = [&](auto&& body) {
        pid_t child = ::fork();
        if (child != 0) return child;
        int code = 0;
        try {
            IniFile own(path);
            // Two importers that write every 2 ms keep the lock nearly always
            // taken (far more than the program's 0.5-1 s steps); under a
            // sanitizer on busy cores a 5 s wait can run out, which is a
            // reported failure, not a lost word. This test is about the words.
            own.set_lock_wait(std::chrono::seconds(120));
            WordBase words(own);
            body(own, words);
        } catch (const EIniFileException& e) {
            std::fprintf(stderr, "writer %d: %s (%s)\n", static_cast<int>(::getpid()), e.what(),
                         e.reason().c_str());
            code = 1;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "writer %d: %s\n", static_cast<int>(::getpid()), e.what());
            code = 1;
        } catch (...) {
            code = 1;
        }
        ::_exit(code);
    };
    auto import = [&](auto word) {
        return [word](IniFile&, WordBase& words) {
            words.begin_batch();
            for (int i = 0; i < kWords; ++i) {
                words.add_word(word(i));
                words.checkpoint_step(std::chrono::milliseconds(2));
            }
            words.end_batch();
        };
    };
    pid_t children[] = {
        run(import(first)),
        run(import(second)),
        run([&](IniFile&, WordBase& words) {
            for (int i = 0; i < kSingles; ++i) words.add_word(single(i));
        }),
    };
    for (pid_t child : children) {
        ASSERT_GT(child, 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a writer failed";
    }
    IniFile fresh(path);
    WordBase check(fresh);
    WordList results;
    auto stored = [&](const std::string& word) {
        results.clear();
        check.find_anagrams(word, results);
        return std::find(results.begin(), results.end(), AnsiLowerCase(word)) != results.end();
    };
    int missing = 0;
    for (int i = 0; i < kWords; ++i) missing += !stored(first(i)) + !stored(second(i));
    for (int i = 0; i < kSingles; ++i) missing += !stored(single(i));
    EXPECT_EQ(missing, 0);
    // And each key stands in one bucket only, and no bucket holds more
    // keys than it may.
    fresh.refresh();
    for (size_t i = 0; i < fresh.peek_section_count(); ++i)
        EXPECT_LE(fresh.peek_key_count(fresh.peek_section_name(i)), WordBase::kBucketCapacity)
            << fresh.peek_section_name(i);
    IniFile::KeyHit hits[2];
    for (int i = 0; i < kWords; i += 97)
        EXPECT_EQ(fresh.peek_key_everywhere(letter_key(first(i)), hits, 2), 1u) << first(i);
}

namespace {

// A copy of the base at path, with words added by another program.
std::string their_version(const std::string& path, const std::string& name,
                          const std::vector<std::string>& words) {
    const std::string theirs = std::filesystem::path(path).parent_path() / name;
    std::filesystem::copy_file(path, theirs, std::filesystem::copy_options::overwrite_existing);
    IniFile ini(theirs);
    WordBase base(ini);
    for (const std::string& w : words) EXPECT_EQ(base.add_word(w), Added::kAdded);
    return theirs;
}

// Puts that version in place of the base, as another program's write does.
void swap_in(const std::string& theirs, const std::string& path) {
    const std::string spare = path + ".swap";
    std::filesystem::copy_file(theirs, spare, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::rename(spare, path);
}

}  // namespace

// Catches a word filed by what one reading of the file showed but written
// into another: when another program had filled the bucket meanwhile, it came
// to hold 101 keys; when it had added a word under the same key, the words
// read before replaced that word. The other program writes after this add
// looked at the copy in memory, just before it takes the folder's lock.
TEST(WordBaseWhileAnotherWrites, AWordGoesWhereTheFileAsItIsNowHasRoomForIt) {
    using litomer::test::FaultyFileSystem;
    TempDir dir;
    const std::string path = dir.file("litomer.INI");
    {
        IniFile ini(path);
        WordBase base(ini);
        for (int i = 0; i < 99; ++i) ASSERT_EQ(base.add_word(six_letter_word(i)), Added::kAdded);
    }
    const std::string key0 = six_letter_word(0);  // АААЯЯЯ
    const std::string ours_anagram = utf8_to_cp1251("ЯАААЯЯ");
    const std::string their_anagram = utf8_to_cp1251("ААЯЯАЯ");
    FaultyFileSystem fs;
    IniFile ini(path, fs);
    WordBase base(ini);
    ini.refresh();

    const std::string theirs1 = their_version(path, "theirs1.INI", {six_letter_word(99)});
    fs.at(Moment::kLocking, [&] { swap_in(theirs1, path); });
    ASSERT_EQ(base.add_word(six_letter_word(100)), Added::kAdded);

    const std::string theirs2 = their_version(path, "theirs2.INI", {their_anagram});
    fs.at(Moment::kLocking, [&] { swap_in(theirs2, path); });
    ASSERT_EQ(base.add_word(ours_anagram), Added::kAdded);

    IniFile fresh(path);
    WordBase check(fresh);
    fresh.refresh();
    for (size_t i = 0; i < fresh.peek_section_count(); ++i)
        EXPECT_LE(fresh.peek_key_count(fresh.peek_section_name(i)), WordBase::kBucketCapacity)
            << fresh.peek_section_name(i);
    WordList words;
    for (int i = 0; i <= 100; ++i) {
        words.clear();
        EXPECT_EQ(check.find_anagrams(six_letter_word(i), words), i == 0 ? 3 : 1) << i;
    }
    words.clear();
    check.find_anagrams(key0, words);
    EXPECT_EQ(words, (std::vector<std::string>{AnsiLowerCase(key0), AnsiLowerCase(their_anagram),
                                               AnsiLowerCase(ours_anagram)}));
}

// Catches a batch whose write replaced a file another program changed
// meanwhile with its own copy (the other's words lost), and a change that
// falls between the batch's look at the file and its replacement.
TEST(WordBaseWhileAnotherWrites, ABatchAddsItsWordsAgainToAFileChangedMeanwhile) {
    using litomer::test::FaultyFileSystem;
    TempDir dir;
    const std::string path = dir.file("litomer.INI");
    FaultyFileSystem fs;
    IniFile ini(path, fs), theirs_ini(path);
    WordBase ours(ini), theirs(theirs_ini);
    ASSERT_EQ(ours.add_word("кот"_w), Added::kAdded);
    ours.begin_batch();
    for (const char* w : {"ток", "лето", "пример"})
        ASSERT_EQ(ours.add_word(utf8_to_cp1251(w)), Added::kAdded);
    ASSERT_EQ(theirs.add_word("кто"_w), Added::kAdded);
    ASSERT_EQ(theirs.add_word("тело"_w), Added::kAdded);
    ours.checkpoint();
    // Once more, the other program writing just before the lock is taken.
    ASSERT_EQ(ours.add_word("рим"_w), Added::kAdded);
    fs.at(Moment::kLocking, [&] { ASSERT_EQ(theirs.add_word("мир"_w), Added::kAdded); });
    ours.end_batch();
    EXPECT_TRUE(ours.clean());

    IniFile fresh(path);
    WordBase check(fresh);
    WordList words;
    check.find_anagrams("кот"_w, words);
    EXPECT_EQ(words, (std::vector<std::string>{"кот"_w, "кто"_w, "ток"_w}));
    words.clear();
    check.find_anagrams("тело"_w, words);
    EXPECT_EQ(words, (std::vector<std::string>{"тело"_w, "лето"_w}));
    words.clear();
    check.find_anagrams("мир"_w, words);
    EXPECT_EQ(words, (std::vector<std::string>{"мир"_w, "рим"_w}));
    EXPECT_EQ(check.find_anagrams("пример"_w, words), 1);
}

// Catches a failure in the middle of adding a batch's words again (before,
// the words not yet replayed were dropped): every word reaches the file at
// the next write, and the file keeps the other program's words meanwhile.
TEST(WordBaseWhileAnotherWrites, AFailureWhileAddingAgainLosesNoWord) {
    using litomer::test::FaultyFileSystem;
    TempDir dir;
    const std::string path = dir.file("litomer.INI");
    FaultyFileSystem fs;
    IniFile ini(path, fs), theirs_ini(path);
    WordBase ours(ini), theirs(theirs_ini);
    auto word = [](int i) { return "слово"_w + IntToStr(i); };
    constexpr int kWords = 10;
    ours.begin_batch();
    for (int i = 0; i < kWords; ++i) ASSERT_EQ(ours.add_word(word(i)), Added::kAdded);
    ASSERT_EQ(theirs.add_word("волос"_w), Added::kAdded);
    const std::string theirs_only = read_bytes(path);
    fs.at(
        Moment::kWordAddedAgain, [] { throw std::runtime_error("out of memory, say"); }, 4);
    EXPECT_THROW(ours.checkpoint(), std::runtime_error);
    EXPECT_EQ(read_bytes(path), theirs_only) << "nothing written";
    EXPECT_FALSE(ours.clean());
    // The batch goes on; its next write holds every word.
    ASSERT_EQ(ours.add_word("последнее"_w), Added::kAdded);
    ours.end_batch();
    EXPECT_TRUE(ours.clean());

    IniFile fresh(path);
    WordBase check(fresh);
    WordList words;
    for (int i = 0; i < kWords; ++i) EXPECT_EQ(check.find_anagrams(word(i), words), 1) << i;
    EXPECT_EQ(check.find_anagrams("последнее"_w, words), 1);
    words.clear();
    check.find_anagrams("слово"_w, words);
    EXPECT_EQ(words, (std::vector<std::string>{"волос"_w}));
}

namespace {

// A base in a fresh folder whose file system fails where a test says.
struct BaseOnFaultyFiles {
    TempDir dir;
    const std::string path = dir.file("litomer.INI");
    litomer::test::FaultyFileSystem fs;
    IniFile ini{path, fs};
    WordBase base{ini};
};

}  // namespace

// Catches a batch whose write failed and whose words were then lost: a batch
// closed while its write fails keeps the words, and the next single add
// writes them with its own.
TEST(WordBaseWhileAnotherWrites, WordsOfAFailedBatchGoInWithTheNextAdd) {
    using Op = litomer::test::FaultyFileSystem::Op;
    BaseOnFaultyFiles b;
    auto& [dir, path, fs, ini, base] = b;
    ASSERT_EQ(base.add_word("кот"_w), Added::kAdded);
    base.begin_batch();
    ASSERT_EQ(base.add_word("лето"_w), Added::kAdded);
    ASSERT_EQ(base.add_word("лето"_w), Added::kAlreadyThere);
    ASSERT_EQ(base.add_word("ле|то"_w), Added::kRefused);
    // (a structured binding is captured through a name of its own: Clang 14
    // cannot capture one)
    fs.at(Moment::kBeforeRename, [&faulty = fs] { faulty.fail(Op::kRename, 1, EIO); });
    EXPECT_THROW(base.end_batch(), EIniFileException);
    EXPECT_FALSE(base.clean());
    ASSERT_EQ(base.add_word("рим"_w), Added::kAdded);
    EXPECT_TRUE(base.clean());
    IniFile fresh(path);
    WordBase check(fresh);
    WordList words;
    for (const char* w : {"кот", "лето", "рим"})
        EXPECT_EQ(check.find_anagrams(utf8_to_cp1251(w), words), 1) << w;
}

// Catches a batch whose end threw from its destructor while another error was
// on its way (the program ended), and words such an end dropped.
TEST(WordBaseWhileAnotherWrites, ABatchLeftByAnErrorEndsQuietlyAndKeepsItsWords) {
    using Op = litomer::test::FaultyFileSystem::Op;
    BaseOnFaultyFiles b;
    auto& [dir, path, fs, ini, base] = b;
    try {
        WriteBatch batch(base, std::chrono::hours(1));
        ASSERT_EQ(base.add_word("лето"_w), Added::kAdded);
        fs.at(Moment::kBeforeRename, [&faulty = fs] { faulty.fail(Op::kRename, 1, EIO); });
        throw std::runtime_error("the handler's own error");
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "the handler's own error");
    }
    EXPECT_FALSE(base.clean()) << "the word waits";
    ASSERT_EQ(base.add_word("кот"_w), Added::kAdded);
    IniFile fresh(path);
    WordBase check(fresh);
    WordList words;
    EXPECT_EQ(check.find_anagrams("тело"_w, words), 1);
    EXPECT_EQ(check.find_anagrams("ток"_w, words), 1);
}
