#include "tests/support/Cp1251Printer.h"  // first: before GoogleTest

#include "search/KeyScan.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "base/LetterKey.h"
#include "search/KnownLettersSearch.h"
#include "search/Letters.h"
#include "search/TileRack.h"
#include "tests/search/SearchTestSupport.h"

using namespace litomer;
using namespace litomer::test;
using namespace litomer::literals;

namespace {

// A base with more keys of length 5 than a walk takes on one thread, over
// many bucket sections. Some keys need a look-up rather than a read on their
// line, in both halves of the walk: a key that stands in a second section
// too, and a key that is not its own letter key.
class ManyKeys : public ::testing::Test {
  protected:
    static constexpr int kKeys = 40000;

    void SetUp() override {
        const std::string alphabet = "АБВГДЕЖЗИКЛМНОПРСТУФХЦЧШЩЬЫЭЮЯ"_w;
        std::string text = "[0_0]\r\nabout=x\r\nlanguage=y\r\n";
        int made = 0, section = 0;
        const size_t n = alphabet.size();
        // Every sorted choice of five letters, in order, until there are enough.
        for (size_t a = 0; a < n && made < kKeys; ++a)
            for (size_t b = a + 1; b < n && made < kKeys; ++b)
                for (size_t c = b + 1; c < n && made < kKeys; ++c)
                    for (size_t d = c + 1; d < n && made < kKeys; ++d)
                        for (size_t e = d + 1; e < n && made < kKeys; ++e) {
                            if (made % 300 == 0)
                                text += "[5_" + std::to_string(section++) + "]\r\n";
                            // Some keys hold a letter twice.
                            const char last = e == d + 1 ? alphabet[d] : alphabet[e];
                            std::string key{alphabet[a], alphabet[b], alphabet[c], alphabet[d],
                                            last};
                            // The words: the key and the key turned round.
                            std::string back(key.rbegin(), key.rend());
                            std::string entry = key + "=" + key + "|" + back;
                            if (made == 1000 || made == 35000) entry = back + "=" + back;
                            text += entry + "\r\n";
                            if (made == 2000 || made == 30000) shared.push_back(key + "=" + back);
                            ++made;
                        }
        // The shared keys again in a section of their own, with other words.
        text += "[5_" + std::to_string(section++) + "]\r\n";
        for (const std::string& entry : shared) text += entry + "\r\n";
        write_bytes(b.path, text);
        b.ini.refresh();
        b.base.length_keys(5, keys());
        ASSERT_GT(keys().size(), static_cast<size_t>(kKeys));
        b.ini.index_key_length(5);
        // Each half of the walk has keys to look up.
        const size_t half = keys().size() / 2;
        size_t looked_up[2] = {0, 0};
        for (size_t i = 0; i < keys().size(); ++i) {
            std::string_view key, words;
            if (!b.base.words_in_line(keys().line(i), 5, key, words)) ++looked_up[i >= half];
        }
        ASSERT_GE(looked_up[0], 2u);
        ASSERT_GE(looked_up[1], 2u);
    }

    KeyList& keys() { return b.base.search_keys(); }

    // What a walk on one thread finds.
    template <bool KeyFirst, class Test>
    void one_thread(bool backwards, uint32_t need, Test test, FoundKeys& found, WordList& words) {
        find_passed_keys<KeyFirst>(b.base, keys(), 5, 0, keys().size(), backwards, need, test,
                                   found, words);
    }

    SmallBase b{std::vector<Section>{}};
    std::vector<std::string> shared;  // entries of keys that stand in two sections
};

void expect_same(const FoundKeys& one, const WordList& one_words, const FoundKeys& two,
                 const WordList& two_words) {
    ASSERT_EQ(two.keys.size(), one.keys.size());
    for (size_t k = 0; k < one.keys.size(); ++k) {
        ASSERT_EQ(two.keys[k].index, one.keys[k].index) << "found key " << k;
        ASSERT_EQ(two.keys[k].end, one.keys[k].end) << "found key " << k;
    }
    EXPECT_EQ(two_words, one_words);
}

}  // namespace

// Catches a walk on two threads that loses, repeats or reorders keys or
// words where the halves meet, gives a look-up key's words in the wrong
// place (or none), lets the threads share a test's working counts, or keeps
// words the test refuses: its keys, their ends in the words and the words
// are those of the walk on one thread, forwards and backwards, by the key
// list's test and by the key's.
TEST_F(ManyKeys, TwoThreadsFindWhatOneFinds) {
    const uint32_t need = letter_mask("Ж"_w);
    for (bool backwards : {false, true}) {
        SCOPED_TRACE(backwards ? "backwards" : "forwards");
        {
            // A test with working state of its own, as the letter searches
            // have: it counts the letters of each key.
            const LetterMultiset wanted("ЖЖ"_w);
            auto test = [wanted](std::string_view key) {
                return wanted.contained_in_upper_after_mask(key);
            };
            FoundKeys one, two;
            WordList one_words{"before"}, two_words{"before"};
            one_thread<true>(backwards, need, test, one, one_words);
            find_passed_keys_on_two_threads<true>(b.base, keys(), 5, backwards, need, test, two,
                                                  two_words);
            ASSERT_GT(one.keys.size(), 5u);
            expect_same(one, one_words, two, two_words);
        }
        {
            // The letters of the first half of the alphabet, twice, and a
            // blank: a rack counts what each key takes from it.
            const TileRack rack("ААББВВГГДДЕЕЖЖЗЗИИККЛЛММННООПП"_w, 1, false);
            auto test = [rack](const KeyList& list, size_t i) {
                return rack.may_fit(list.letters(i)) && rack.fits(list[i]);
            };
            FoundKeys one, two;
            WordList one_words, two_words;
            one_thread<false>(backwards, 0, test, one, one_words);
            find_passed_keys_on_two_threads(b.base, keys(), 5, backwards, 0, test, two, two_words);
            ASSERT_GT(one.keys.size(), 1000u);
            expect_same(one, one_words, two, two_words);
        }
        {
            // A test that keeps only some words of the keys that pass: those
            // that begin before "п" (a key's words begin with its first
            // letter or its last).
            struct KeepSome {
                bool operator()(std::string_view key) const { return key[0] != key[2]; }
                bool keep(std::string_view word) const {
                    return static_cast<unsigned char>(word[0]) < 0xEF;
                }
            } test;
            FoundKeys one, two;
            WordList one_words, two_words, all_words;
            one_thread<true>(backwards, 0, test, one, one_words);
            find_passed_keys_on_two_threads<true>(b.base, keys(), 5, backwards, 0, test, two,
                                                  two_words);
            expect_same(one, one_words, two, two_words);
            // The words dropped are those it does not keep, the look-up keys'
            // among them.
            auto all = [](std::string_view) { return true; };
            FoundKeys every;
            one_thread<true>(backwards, 0, all, every, all_words);
            WordList kept;
            for (const std::string_view w : all_words)
                if (test.keep(w)) kept.push_back(w);
            EXPECT_EQ(two_words, kept);
            EXPECT_LT(kept.size(), all_words.size());
        }
    }
}

// A context as the terminal's: nothing to pump, no progress to show.
class NoPumps : public RecordingContext {
  public:
    bool wants_pumps() const override { return false; }
};

// Catches words lost, doubled or kept against the test when a search takes
// every found key's words at once for a context that takes no pumps: the
// words are those of a search that pumps for each key, forwards and
// backwards, with a test that keeps only some words, and for the known
// letters; a stop still ends the search.
TEST_F(ManyKeys, AContextWithoutPumpsGetsTheWordsOfOneThatPumps) {
    struct KeepSome {
        bool operator()(std::string_view key) const { return key[0] != key[2]; }
        bool keep(std::string_view word) const {
            return static_cast<unsigned char>(word[0]) < 0xEF;
        }
    };
    for (bool backwards : {false, true}) {
        SCOPED_TRACE(backwards ? "backwards" : "forwards");
        RecordingContext pumping;
        NoPumps terminal;
        WordList pumped{"before"}, at_once{"before"};
        ASSERT_TRUE(
            scan_keys_of_length<true>(b.base, 5, backwards, pumping, 0, KeepSome{}, pumped));
        ASSERT_TRUE(
            scan_keys_of_length<true>(b.base, 5, backwards, terminal, 0, KeepSome{}, at_once));
        EXPECT_GT(pumped.size(), 1000u);
        EXPECT_EQ(at_once, pumped);
    }
    RecordingContext pumping;
    NoPumps terminal;
    WordList pumped, at_once;
    ASSERT_TRUE(search_known_letters(b.base, "ЖЖ"_w, 2, 5, pumping, pumped));
    ASSERT_TRUE(search_known_letters(b.base, "ЖЖ"_w, 2, 5, terminal, at_once));
    EXPECT_GT(pumped.size(), 5u);
    EXPECT_EQ(at_once, pumped);

    NoPumps stopped;
    stopped.flag = false;
    WordList none;
    EXPECT_FALSE(search_known_letters(b.base, "ЖЖ"_w, 2, 5, stopped, none));
    EXPECT_FALSE(scan_keys_of_length<true>(b.base, 5, false, stopped, 0, KeepSome{}, none));
    EXPECT_TRUE(none.empty());
}

// Catches a failed test on either thread that ends the program (an
// exception leaving a thread) or leaves a thread running: the failure
// reaches the caller, and the walk can be made again.
TEST_F(ManyKeys, AFailureOnEitherThreadReachesTheCaller) {
    const size_t count = keys().size();
    for (size_t failing : {size_t{10}, count - 10}) {
        auto test = [failing](const KeyList&, size_t i) {
            if (i == failing) throw std::runtime_error("failed");
            return true;
        };
        FoundKeys found;
        WordList words;
        EXPECT_THROW(
            find_passed_keys_on_two_threads(b.base, keys(), 5, false, 0, test, found, words),
            std::runtime_error)
            << "failing at " << failing;
    }
    auto all = [](const KeyList&, size_t) { return true; };
    FoundKeys found;
    WordList words;
    find_passed_keys_on_two_threads(b.base, keys(), 5, false, 0, all, found, words);
    EXPECT_EQ(found.keys.size(), count);
}

// Catches a walk in a process forked after the helper thread started (the
// child has no such thread) that hangs waiting for it or finds other words:
// the child walks on its own thread and finds what the parent finds.
TEST_F(ManyKeys, AForkedProcessWalksWithoutTheHelperThread) {
    auto all = [](const KeyList&, size_t) { return true; };
    FoundKeys parent;
    WordList parent_words;
    find_passed_keys_on_two_threads(b.base, keys(), 5, false, 0, all, parent, parent_words);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        FoundKeys found;
        WordList words;
        find_passed_keys_on_two_threads(b.base, keys(), 5, false, 0, all, found, words);
        ::_exit(words == parent_words && found.keys.size() == parent.keys.size() ? 0 : 1);
    }
    // A child that waits for a thread it lacks never ends: it is given ten
    // seconds.
    int status = 0;
    pid_t ended = 0;
    for (int i = 0; i < 1000 && ended == 0; ++i) {
        ended = ::waitpid(child, &status, WNOHANG);
        if (ended == 0) ::usleep(10000);
    }
    if (ended == 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        FAIL() << "the forked walk hangs";
    }
    ASSERT_EQ(ended, child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
