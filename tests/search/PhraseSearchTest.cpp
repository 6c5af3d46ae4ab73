#include "tests/support/Cp1251Printer.h"  // first: before GoogleTest

#include "search/PhraseSearch.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "search/PhraseWords.h"
#include "search/RussianLetters.h"
#include "tests/search/SearchTestSupport.h"

using namespace litomer;
using namespace litomer::test;

namespace {

// The words of the small bases below, one a key entry.
const std::vector<Section> kKotik = {{"1_0", {"И", "О", "К"}},
                                     {"2_0", {"ОК"}},
                                     {"3_0", {"КОТ|ТОК", "КИТ", "КОК"}},
                                     {"5_0", {"КОТИК"}}};

PhraseQuery query(const char* utf8, int min_words = 1, int max_words = 3) {
    PhraseQuery q;
    for (char c : utf8_to_cp1251(utf8)) {
        if (c == '?') {
            ++q.blanks;
        } else {
            q.letters += c;
        }
    }
    q.min_words = min_words;
    q.max_words = max_words;
    return q;
}

Words run(SmallBase& b, const PhraseQuery& q) {
    RecordingContext ctx;
    EXPECT_TRUE(search_phrases(b.base, q, ctx));
    return ctx.found_words;
}

// Catches answers missed, given twice in another word order, in the wrong
// order, or over the word count, shortest word, required words or limit.
TEST(PhraseSearchTest, AnswersOfASmallBase) {
    SmallBase b(kKotik, 5);
    struct Case {
        const char* letters;
        int min_words, max_words, min_length;
        std::vector<const char*> with;
        long long limit;
        Words answers;
    } cases[] = {
        // clang-format off
        {"котик", 1, 3, 1, {}, 0,
         {"котик", "кит ок", "кит к о", "кот и к", "ток и к"}},
        {"КоТиК", 1, 2, 1, {}, 0, {"котик", "кит ок"}},          // any case
        {"котик", 2, 3, 1, {}, 0, {"кит ок", "кит к о", "кот и к", "ток и к"}},
        {"котик", 1, 3, 2, {}, 0, {"котик", "кит ок"}},          // shortest word 2
        {"котик", 1, 3, 1, {}, 2, {"котик", "кит ок"}},          // limit
        {"котик", 1, 3, 1, {"к"}, 0, {"кит к о", "кот и к", "ток и к"}},
        {"котик", 1, 2, 1, {"кот"}, 0, {}},                      // кот и к is 3 words
        {"котик", 1, 3, 1, {"Кот"}, 0, {"кот и к"}},
        {"котик", 1, 3, 1, {"ткт"}, 0, {}},                      // more т than given
        {"котик", 1, 1, 1, {"котик"}, 0, {"котик"}},             // the word alone
        {"котик", 2, 3, 1, {"котик"}, 0, {}},
        {"ок", 1, 3, 1, {}, 0, {"ок", "к о"}},
        {"ккк", 1, 3, 1, {}, 0, {"к к к"}},                      // a word more than once
        {"ккк", 1, 2, 1, {}, 0, {}},
        {"жжж", 1, 3, 1, {}, 0, {}},                             // letters no word has
        {"?", 1, 3, 1, {}, 0, {"и", "к", "о"}},
        {"к?", 1, 3, 1, {}, 0, {"ок", "и к", "к к", "к о"}},
        // clang-format on
    };
    for (const Case& c : cases) {
        PhraseQuery q = query(c.letters, c.min_words, c.max_words);
        q.min_length = c.min_length;
        q.limit = c.limit;
        for (const char* w : c.with) q.with.push_back(utf8_to_cp1251(w));
        EXPECT_EQ(run(b, q), c.answers) << c.letters << " " << c.min_words << "-" << c.max_words
                                        << " min " << c.min_length << " limit " << c.limit;
    }
}

// The words of a richer base, as a plain list, for a search that tries every
// combination.
const std::vector<Section> kRich = {
    {"1_0", {"А", "И", "С", "В", "Я"}},
    {"2_0", {"ИЛ", "ЕЛ", "ЛЁ", "НА|АН", "ПА", "ЁЖ", "ЛЬ"}},
    {"3_0", {"ЛЕС", "ЛИС", "ПАН", "СЕЛ|ЕЛС", "ЕЛЬ", "НИЛ", "ЕЖА", "ПЕЛ", "СИН", "ПИН", "ЛИП"}},
    {"4_0",
     {"ЛИСА|СИЛА", "ПЕНА", "ПИЛА|ЛИПА", "СПИН", "ЁЛКА", "ЕЛКА", "ЛЕНА", "ПЕСН", "САНЬ", "ПЕЛИ"}},
    {"5_0", {"ПЕНАЛ", "ПЛЕСН", "ПЕСНЯ"}},
    {"8_0", {"СПАНИЕЛЬ|АПЕЛЬСИН"}}};

std::vector<std::string> all_words() {
    std::vector<std::string> words;
    for (const Section& s : kRich)
        for (const std::string& e : s.entries) {
            std::string v = utf8_to_cp1251(e);
            size_t i = 0;
            while (i <= v.size()) {
                size_t j = v.find('|', i);
                if (j == std::string::npos) j = v.size();
                words.push_back(AnsiLowerCase(v.substr(i, j - i)));
                i = j + 1;
            }
        }
    return words;
}

// Whether the words take exactly the tiles of q.
bool takes_all(const std::vector<std::string>& words, const PhraseQuery& q) {
    std::array<int, 256> left{};
    for (char c : q.letters) ++left[upper_letter(c, q.yo_as_e)];
    int missing = 0;
    size_t length = 0;
    for (const std::string& w : words)
        for (char ch : w) {
            ++length;
            if (--left[upper_letter(ch, q.yo_as_e)] < 0) ++missing;
        }
    return length == q.letters.size() + static_cast<size_t>(q.blanks) && missing <= q.blanks;
}

// Every combination of up to max_words words, each set once, in the order the
// search promises.
Words every_answer(const PhraseQuery& q) {
    std::vector<std::string> words = all_words();
    std::sort(words.begin(), words.end(),
              [](const std::string& a, const std::string& b) { return AnswerWordLess(a, b); });
    std::vector<std::vector<std::string>> answers;
    std::vector<std::string> chosen;
    auto walk = [&](auto& self, size_t from) -> void {
        if (static_cast<int>(chosen.size()) >= q.min_words && takes_all(chosen, q))
            answers.push_back(chosen);
        if (static_cast<int>(chosen.size()) == q.max_words) return;
        for (size_t i = from; i < words.size(); ++i) {
            if (static_cast<int>(words[i].size()) < q.min_length) continue;
            chosen.push_back(words[i]);
            self(self, i);
            chosen.pop_back();
        }
    };
    walk(walk, 0);
    std::sort(answers.begin(), answers.end(), [](const auto& a, const auto& b) {
        return std::lexicographical_compare(
            a.begin(), a.end(), b.begin(), b.end(),
            [](const std::string& x, const std::string& y) { return AnswerWordLess(x, y); });
    });
    Words lines;
    for (const auto& a : answers) {
        std::string line;
        for (const std::string& w : a) line += (line.empty() ? "" : " ") + w;
        lines.push_back(cp1251_to_utf8(line));
    }
    return lines;
}

// Catches any answer the pruning by letter counts loses or makes up, and any
// place where the order differs from the promised one, against a search that
// tries every combination of words.
TEST(PhraseSearchTest, SameAsTryingEveryCombination) {
    SmallBase b(kRich, 8);
    struct Case {
        const char* letters;
        int min_words, max_words, min_length;
        bool yo;
    } cases[] = {
        {"апельсин", 1, 3, 1, false}, {"апельсин", 2, 4, 1, false}, {"апельсин", 1, 3, 3, false},
        {"апельсин", 1, 2, 1, false}, {"пеналиса", 1, 3, 1, false}, {"сапелин?", 1, 2, 1, false},
        {"ел??", 1, 3, 1, false},     {"лека", 1, 3, 1, false},     {"лека", 1, 3, 1, true},
        {"ёлка", 1, 2, 1, true},      {"ёлка", 1, 2, 1, false},     {"ежа", 1, 2, 1, true},
        {"????", 1, 2, 2, false},
    };
    for (const Case& c : cases) {
        PhraseQuery q = query(c.letters, c.min_words, c.max_words);
        q.min_length = c.min_length;
        q.yo_as_e = c.yo;
        q.limit = 0;
        const Words expected = every_answer(q);
        EXPECT_EQ(run(b, q), expected) << c.letters << " " << c.min_words << "-" << c.max_words
                                       << " min " << c.min_length << (c.yo ? " yo" : "");
    }
    // The table tests something: the first case has answers of 1, 2 and 3 words.
    std::array<bool, 4> sizes{};
    for (const std::string& line : every_answer(query("апельсин")))
        sizes[std::min<size_t>(std::count(line.begin(), line.end(), ' '), 3)] = true;
    EXPECT_TRUE(sizes[0] && sizes[1] && sizes[2]);
}

// Catches a search that goes on after a stop, or loses the answers it found
// before it.
TEST(PhraseSearchTest, StopsAtAPump) {
    SmallBase b(kRich, 8);
    PhraseQuery q = query("апельсин", 1, 3);
    q.limit = 0;
    const Words all = run(b, q);
    ASSERT_GT(all.size(), 4u);
    RecordingContext count;
    search_phrases(b.base, q, count);
    // Stop at each pump in turn: the answers are the first ones of the whole
    // list, and no pump follows the stop.
    for (int stop = 1; stop <= count.pumps; ++stop) {
        RecordingContext ctx;
        ctx.stop_at = stop;
        EXPECT_FALSE(search_phrases(b.base, q, ctx)) << stop;
        EXPECT_EQ(ctx.pumps, stop);
        ASSERT_LE(ctx.found_words.size(), all.size());
        EXPECT_TRUE(std::equal(ctx.found_words.begin(), ctx.found_words.end(), all.begin()))
            << stop;
    }
    // A run that is not stopped shows its progress.
    EXPECT_FALSE(count.texts.empty());
    expect_no_repeats(count.texts);
}

// Catches a query outside its ranges taken as some other query.
TEST(PhraseSearchTest, RefusesABadQuery) {
    SmallBase b(kKotik, 5);
    auto bad = [&](auto change) {
        PhraseQuery q = query("котик");
        change(q);
        RecordingContext ctx;
        EXPECT_THROW(search_phrases(b.base, q, ctx), std::logic_error);
    };
    bad([](PhraseQuery& q) { q.min_words = 0; });
    bad([](PhraseQuery& q) { q.max_words = 0; });
    bad([](PhraseQuery& q) { q.min_words = 3, q.max_words = 2; });
    bad([](PhraseQuery& q) { q.blanks = -1; });
    bad([](PhraseQuery& q) { q.min_length = 0; });
    bad([](PhraseQuery& q) { q.limit = -1; });
    bad([](PhraseQuery& q) { q.with.push_back(""); });
    // No tiles at all: no answer, and no error.
    EXPECT_EQ(run(b, query("")), Words{});
}

// Catches an alphabet that puts ё among the other characters by its code.
TEST(PhraseSearchTest, AlphabeticalOrder) {
    using namespace litomer::literals;
    const std::vector<const char*> sorted = {"a", "z", "е", "ё", "ж", "я"};
    for (size_t i = 0; i + 1 < sorted.size(); ++i) {
        EXPECT_TRUE(AlphabetLess(utf8_to_cp1251(sorted[i]), utf8_to_cp1251(sorted[i + 1])))
            << sorted[i] << " " << sorted[i + 1];
        EXPECT_FALSE(AlphabetLess(utf8_to_cp1251(sorted[i + 1]), utf8_to_cp1251(sorted[i])));
    }
    EXPECT_TRUE(AlphabetLess(utf8_to_cp1251("ел"), utf8_to_cp1251("ель")));
    EXPECT_TRUE(AnswerWordLess(utf8_to_cp1251("ель"), utf8_to_cp1251("ёж")));  // longer first
}

}  // namespace
