#include "tests/support/Cp1251Printer.h"  // first: before GoogleTest

#include "query/QueryEngine.h"

#include <climits>

#include "tests/search/SearchTestSupport.h"

using namespace litomer;
using namespace litomer::test;
using namespace litomer::literals;

namespace {

// Catches a criteria entry read with the wrong bounds or group (the group is all
// after the first "= "), and a bad number that is not an error.
TEST(QueryEngineTest, ReadingEntries) {
    std::vector<std::string> lines = {"от 1 = Пр"_w, "до 3 = Пр"_w,     "от 0 = ер"_w,
                                      "до 0 = ер"_w, "от 12 = а = б"_w, "до 15 = а = б"_w};
    QueryEntry e = read_entry(lines, 0, true);
    EXPECT_EQ(e.from, 1);
    EXPECT_EQ(e.to, 3);
    EXPECT_EQ(e.group, "пр"_w);
    EXPECT_EQ(e.group_upper, "ПР"_w);
    e = read_entry(lines, 4, true);
    EXPECT_EQ(e.from, 12);
    EXPECT_EQ(e.to, 15);
    EXPECT_EQ(e.group, "а = б"_w);  // everything after the first "= "

    std::vector<QueryEntry> entries = read_entries(lines, true);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[1].from, 0);
    EXPECT_EQ(entries[1].group, "ер"_w);
    EXPECT_EQ(entries[2].to, 15);
    // An end entry does not need its second line.
    entries = read_entries({"от 0 = р"_w}, true);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].group, "р"_w);
    EXPECT_THROW(read_entries({"от x = р"_w, "до 1 = р"_w}, false), EConvertError);
}

// Catches occurrences counted without overlap, a position taken from a later
// occurrence, and е matched to ё.
TEST(QueryEngineTest, CountingAndFindingGroups) {
    struct Case {
        const char* word;
        const char* group;
        int count;
        int position;
    } cases[] = {
        {"ааа", "аа", 2, 1},    // occurrences overlap
        {"пример", "р", 2, 2},  // only the first counts for the position
        {"пример", "ер", 1, 5}, {"пример", "п", 1, 1}, {"пример", "х", 0, 0},
        {"а", "аа", 0, 0},      {"", "а", 0, 0},       {"ёлка", "е", 0, 0},
    };
    for (const Case& c : cases) {
        std::string word = utf8_to_cp1251(c.word), group = utf8_to_cp1251(c.group);
        EXPECT_EQ(count_occurrences(word, AnsiUpperCase(group)), c.count)
            << c.word << "/" << c.group;
        EXPECT_EQ(first_position(word, group), c.position) << c.word << "/" << c.group;
    }
}

CriteriaLists lists_with_count(std::string_view group, int from, int to) {
    CriteriaLists lists;
    lists.add_count(group, from, to);
    return lists;
}

CriteriaLists lists_with_position(std::string_view group, int from) {
    CriteriaLists lists;
    lists.add_position(group, from, from);
    return lists;
}

// Catches a query run with a switched-on list empty, or one box per empty list
// missing.
TEST(QueryEngineTest, PlanRefusals) {
    CriteriaLists empty;
    QueryPlan plan = plan_query({true, true, true}, empty, 11);
    EXPECT_EQ(plan.error, 2);
    EXPECT_EQ(to_utf8(plan.messages),
              (Words{"Длина слова не указана!\nУкажите длину или снимите галочку \"ИСКАТЬ ПО "
                     "ДЛИНЕ СЛОВ\"",
                     "Позиция фразы в слове не указана!\nУкажите позицию или снимите галочку "
                     "\"ИСКАТЬ ПО ПОЗИЦИИ СОЧЕТАНИЙ/БУКВ\"",
                     "Количество фраз в слове не указана!\nУкажите количество или снимите "
                     "галочку \"ИСКАТЬ ПО КОЛ-ВУ СОЧЕТАНИЙ/БУКВ\""}));
    EXPECT_EQ(error_text(plan.error), "Ошибка(2)"_w);

    CriteriaLists lists;
    lists.add_lengths(1, 3);
    plan = plan_query({true, false, true}, lists, 11);  // only the count list is empty
    EXPECT_EQ(plan.messages.size(), 1u);
    EXPECT_EQ(plan.error, 2);
    plan = plan_query({true, false, false}, lists, 11);
    EXPECT_TRUE(plan.runnable());
    EXPECT_TRUE(plan.messages.empty());
}

// Catches a length range that ignores the groups' minimum lengths or counts a
// switched-off list, and required letters repeated or not upper-cased.
TEST(QueryEngineTest, PlanLengthsAndRequiredLetters) {
    CriteriaLists lists;
    lists.add_lengths(3, 4);
    lists.add_position("при"_w, 2, 2);  // minimum length 4
    lists.add_count("Ра"_w, 1, 2);      // minimum length 2
    lists.add_count("ю"_w, 0, 0);       // no letters, minimum length 0

    QueryPlan plan = plan_query({true, true, true}, lists, 11);
    ASSERT_TRUE(plan.runnable());
    EXPECT_EQ(plan.lowest, 4);
    EXPECT_EQ(plan.highest, 4);
    EXPECT_EQ(plan.required_letters, "ПРИА"_w);  // upper-cased, each once
    EXPECT_EQ(plan.count_entries.size(), 2u);
    EXPECT_EQ(plan.position_entries.size(), 1u);

    // A switch that is off counts for nothing.
    plan = plan_query({false, false, true}, lists, 11);
    EXPECT_EQ(plan.lowest, 2);
    EXPECT_EQ(plan.highest, 11);
    EXPECT_EQ(plan.required_letters, "РА"_w);
    EXPECT_TRUE(plan.position_entries.empty());
    plan = plan_query({true, false, false}, lists, 11);
    EXPECT_EQ(plan.lowest, 0);
    EXPECT_EQ(plan.highest, 4);

    // при from 3 needs five letters, more than any listed length.
    lists.add_position("при"_w, 3, 3);
    plan = plan_query({true, true, false}, lists, 11);
    EXPECT_EQ(plan.error, 3);
    EXPECT_EQ(to_utf8(plan.messages), (Words{"ошибка в запросе: слов такой длины в базе нет!"}));
    EXPECT_EQ(error_text(plan.error), "Ошибка(3)"_w);
}

// Catches a scan or a table of lengths sized by a bound no word can reach
// (2 GB for a listed length of 2147483646, a scan to INT_MAX that never
// ends) and a minimum length that overflows into a runnable plan.
TEST(QueryEngineTest, PlanLengthsStopAtTheLongestWordABaseHolds) {
    CriteriaLists lists;
    lists.add_lengths(3, INT_MAX);
    QueryPlan plan = plan_query({true, false, false}, lists, 11);
    ASSERT_TRUE(plan.runnable());
    EXPECT_EQ(plan.highest, WordBase::kMaxWordLength);
    EXPECT_EQ(plan.length_listed.size(), static_cast<size_t>(WordBase::kMaxWordLength) + 1);
    plan = plan_query({false, false, true}, lists_with_count("а"_w, 1, 1), INT_MAX);
    EXPECT_EQ(plan.highest, WordBase::kMaxWordLength) << "a longest length from a hostile file";
    plan = plan_query({false, true, false}, lists_with_position("при"_w, INT_MAX), 11);
    EXPECT_EQ(plan.error, 3);
}

// Words of lengths 4 to 7.
SmallBase make_base() {
    return SmallBase({{"4_0", {"ЛЕТО|ТЕЛО", "ПЕРО", "ПАПА"}},
                      {"5_0", {"ТОПОР", "ПОВАР", "МЕТРО"}},
                      {"6_0", {"ПРИМЕР", "ТРОВИЛ", "ПАРРРР"}},
                      {"7_0", {"КУЗМЕНТ", "ПРОРЕРА"}}},
                     7);
}

struct QueryCase {
    const char* what;
    QuerySwitches switches;
    CriteriaLists lists;
    Words found;
};

CriteriaLists lists_of(std::initializer_list<int> lengths,
                       std::initializer_list<std::tuple<const char*, int, int>> positions,
                       std::initializer_list<std::tuple<const char*, int, int>> counts) {
    CriteriaLists lists;
    for (int l : lengths) lists.add_lengths(l, l);
    for (auto& [g, from, to] : positions) lists.add_position(utf8_to_cp1251(g), from, to);
    for (auto& [g, from, to] : counts) lists.add_count(utf8_to_cp1251(g), from, to);
    return lists;
}

// Catches a criterion applied wrongly alone or in combination: positions from
// the end, overlapping counts, upper-case groups, both entries of a list.
TEST(QueryEngineTest, CriteriaCombine) {
    const QuerySwitches L{true, false, false}, P{false, true, false}, C{false, false, true};
    const QueryCase cases[] = {
        {"п at the start, р at the end",
         P,
         lists_of({}, {{"п", 1, 1}, {"р", 0, 0}}, {}),
         {"повар", "пример", "парррр"}},
        {"one п, one or two р",
         C,
         lists_of({}, {}, {{"п", 1, 1}, {"р", 1, 2}}),
         {"перо", "топор", "повар", "пример"}},
        {"no р at all", C, lists_of({}, {}, {{"р", 0, 0}}), {"лето", "тело", "папа", "кузмент"}},
        {"ер at 5", P, lists_of({}, {{"ер", 5, 5}}, {}), {"пример", "прорера"}},
        {"only the first р counts", P, lists_of({}, {{"р", 6, 6}}, {}), {}},
        {"lengths 5 and 7",
         L,
         lists_of({7, 5}, {}, {}),
         {"топор", "повар", "метро", "кузмент", "прорера"}},
        {"т first keeps тело, not лето",
         P,
         lists_of({}, {{"т", 1, 1}}, {}),
         {"тело", "топор", "тровил"}},
        {"two entries must both hold", P, lists_of({}, {{"п", 1, 1}, {"е", 2, 2}}, {}), {"перо"}},
        {"upper-case groups",
         P,
         lists_of({}, {{"П", 1, 1}, {"Р", 0, 0}}, {}),
         {"повар", "пример", "парррр"}},
        {"overlapping count", C, lists_of({}, {}, {{"рр", 3, 3}}), {"парррр"}},
        {"overlapping count 4", C, lists_of({}, {}, {{"рр", 4, 4}}), {}},
        {"length and position",
         {true, true, false},
         lists_of({4, 6}, {{"п", 1, 1}}, {}),
         {"перо", "папа", "пример", "парррр"}},
        {"position and count",
         {false, true, true},
         lists_of({}, {{"п", 1, 1}}, {{"а", 1, 1}}),
         {"повар", "парррр", "прорера"}},
    };
    for (const QueryCase& c : cases) {
        SmallBase b = make_base();
        QueryPlan plan = plan_query(c.switches, c.lists, 7);
        ASSERT_TRUE(plan.runnable()) << c.what;
        RecordingContext ctx;
        WordList results;
        EXPECT_TRUE(run_query(b.base, plan, ctx, results)) << c.what;
        EXPECT_EQ(to_utf8(results), c.found) << c.what;
        expect_no_repeats(ctx.texts);
    }
}

// Catches the "from letters" criterion applied wrongly: a letter used more
// often than given, a blank not taken as any letter, the about section read
// as words, or the criterion not combined with the ticked pages.
TEST(QueryEngineTest, FromLettersCombines) {
    const QuerySwitches none{}, L{true, false, false}, P{false, true, false}, C{false, false, true};
    struct Case {
        const char* what;
        QuerySwitches switches;
        CriteriaLists lists;
        const char* letters;
        int blanks;
        Words found;
    } cases[] = {
        {"alone", none, {}, "телопр", 0, {"лето", "тело", "перо"}},
        {"each letter once", none, {}, "топр", 1, {"перо", "топор"}},
        {"any case", none, {}, "ЛЕТО", 0, {"лето", "тело"}},
        {"blanks only", none, {}, "", 4, {"лето", "тело", "перо", "папа"}},
        {"with a length", L, lists_of({5}, {}, {}), "топорвамери", 0, {"топор", "повар", "метро"}},
        {"with a position", P, lists_of({}, {{"п", 1, 1}}, {}), "примероа", 0, {"перо", "пример"}},
        {"with a count", C, lists_of({}, {}, {{"р", 3, 3}}), "прорера", 1, {"прорера"}},
        {"no word", none, {}, "ъ", 0, {}},
    };
    for (const Case& c : cases) {
        SmallBase b = make_base();
        QueryPlan plan = plan_query(c.switches, c.lists, 7);
        ASSERT_TRUE(plan.runnable()) << c.what;
        plan.from_letters.emplace(utf8_to_cp1251(c.letters), c.blanks, false);
        RecordingContext ctx;
        WordList results;
        EXPECT_TRUE(run_query(b.base, plan, ctx, results)) << c.what;
        EXPECT_EQ(to_utf8(results), c.found) << c.what;
    }
}

// Catches a list of the lengths a query scans (the run's, and the ones the
// terminal program indexes before it) with a listed length left out or an
// unlisted one added, out of order, or past a rack's size or below the
// groups' minimum.
TEST(QueryEngineTest, LengthsScannedAreTheLengthsTheRunReads) {
    const QuerySwitches L{true, false, false}, C{false, false, true}, LC{true, false, true};
    struct Case {
        const char* what;
        QuerySwitches switches;
        CriteriaLists lists;
        int rack;  // tiles of from_letters, or -1
        std::vector<int> lengths;
    } cases[] = {
        {"listed lengths", L, lists_of({6, 3, 5}, {}, {}), -1, {3, 5, 6}},
        {"from a group's minimum up", C, lists_of({}, {}, {{"ра", 1, 2}}), -1, {2, 3, 4, 5, 6, 7}},
        {"listed ones above the minimum", LC, lists_of({1, 4}, {}, {{"ра", 1, 2}}), -1, {4}},
        {"a rack of four", C, lists_of({}, {}, {{"р", 0, 0}}), 4, {1, 2, 3, 4}},
        {"a rack alone", {}, {}, 2, {1, 2}},
    };
    for (const Case& c : cases) {
        QueryPlan plan = plan_query(c.switches, c.lists, 7);
        ASSERT_TRUE(plan.runnable()) << c.what;
        if (c.rack >= 0)
            plan.from_letters.emplace(std::string(static_cast<size_t>(c.rack), 'A'), 0, false);
        EXPECT_EQ(lengths_scanned(plan), c.lengths) << c.what;
    }
}

// Catches progress texts with the wrong length, percent or found count.
TEST(QueryEngineTest, ProgressTexts) {
    // Only lengths 5 and 7: the texts count from the lowest length 0.
    SmallBase b = make_base();
    QueryPlan plan = plan_query({true, false, false}, lists_of({5, 7}, {}, {}), 7);
    RecordingContext ctx;
    WordList results;
    EXPECT_TRUE(run_query(b.base, plan, ctx, results));
    EXPECT_EQ(ctx.texts, (Words{"(5/7)0% >>0", "(5/7)33% >>1", "(5/7)66% >>2", "(5/7)100% >>3",
                                "(7/7)0% >>3", "(7/7)50% >>4", "(7/7)100% >>5"}));
    EXPECT_EQ(ctx.pumps, 5);  // one per key in the plain pass
}

// Catches a percentage rounded instead of cut, or lengths without keys that get
// no text.
TEST(QueryEngineTest, PercentExample) {
    // Lowest length 2, highest 6; length 4 has 8 keys; 5 words are found
    // before the key with index 3.
    SmallBase b(
        {{"4_0", {"АБВГ|БАВГ", "АБВД|БАВД", "АБВЕ", "АБВЖ", "АБВЗ", "АБВИ", "АБВК", "АБВЛ"}}}, 6);
    QueryPlan plan;
    plan.switches = {false, false, true};
    plan.lowest = 2;
    plan.highest = 6;
    plan.count_entries = read_entries({"от 0 = ю"_w, "до 0 = ю"_w}, false);
    RecordingContext ctx;
    WordList results;
    EXPECT_TRUE(run_query(b.base, plan, ctx, results));
    EXPECT_EQ(results.size(), 10u);
    EXPECT_NE(std::find(ctx.texts.begin(), ctx.texts.end(), "(2/4)37% >>5"), ctx.texts.end());
    EXPECT_EQ(ctx.texts,
              (Words{"(2/6)100% >>0", "(3/6)100% >>0", "(2/4)0% >>0", "(2/4)12% >>2",
                     "(2/4)25% >>4", "(2/4)37% >>5", "(2/4)50% >>6", "(2/4)62% >>7", "(2/4)75% >>8",
                     "(2/4)87% >>9", "(4/6)100% >>10", "(5/6)100% >>10", "(6/6)100% >>10"}));
    // The filtered pass pumps only before deleting a word: none here.
    EXPECT_EQ(ctx.pumps, 0);
}

// Catches a stop in a filtered pass that keeps adding words, or presents a word
// looked up but not yet checked.
TEST(QueryEngineTest, StopInAFilteredQuery) {
    // п from 1 to 1 pumps before each word it tests. Keys with П in order:
    // ЕОПР (перо, pump 1), ААПП (папа, 2), ООПРТ (топор, 3), ААВОП (повар, 4).
    struct Case {
        int stop_at;
        Words presented;  // what the result list holds when the stop comes
        std::string last_text;
    } cases[] = {
        {1, {}, "(4/7)100% >>0"},
        {2, {"перо"}, "(4/7)100% >>0"},
        // топор is looked up but not yet checked: it is not among the results.
        {3, {"перо", "папа"}, "(5/7)100% >>0"},
    };
    for (const Case& c : cases) {
        SmallBase b = make_base();
        QueryPlan plan = plan_query({false, true, false}, lists_of({}, {{"п", 1, 1}}, {}), 7);
        RecordingContext ctx;
        WordList results;
        ctx.stop_at = c.stop_at;
        std::vector<std::string> presented;
        ctx.on_stop = [&] {
            presented = results.strings();  // the stop presents and empties the list
            results.clear();
        };
        EXPECT_FALSE(run_query(b.base, plan, ctx, results)) << c.stop_at;
        EXPECT_EQ(to_utf8(presented), c.presented) << c.stop_at;
        EXPECT_TRUE(results.empty()) << "nothing added after the stop " << c.stop_at;
        EXPECT_EQ(ctx.pumps, c.stop_at);
        // The length being scanned still gets its end text.
        EXPECT_EQ(ctx.texts.back(), c.last_text) << c.stop_at;
    }
}

// Catches a stop that the count filter or the plain pass does not see at once.
TEST(QueryEngineTest, StopInACountFilterAndInAPlainPass) {
    {
        // The count filter pumps before each deletion; лето and тело both go.
        SmallBase b = make_base();
        QueryPlan plan = plan_query({false, false, true}, lists_of({}, {}, {{"п", 1, 1}}), 7);
        RecordingContext ctx;
        WordList results;
        ctx.stop_at = 1;
        ctx.on_stop = [&] { results.clear(); };
        EXPECT_FALSE(run_query(b.base, plan, ctx, results));
        EXPECT_TRUE(results.empty());
        EXPECT_EQ(ctx.pumps, 1);
    }
    {
        SmallBase b = make_base();
        QueryPlan plan = plan_query({true, false, false}, lists_of({4, 5}, {}, {}), 7);
        RecordingContext ctx;
        WordList results;
        ctx.stop_at = 5;  // the second key of length 5
        EXPECT_FALSE(run_query(b.base, plan, ctx, results));
        EXPECT_EQ(to_utf8(results), (Words{"лето", "тело", "перо", "папа", "топор"}));
        EXPECT_EQ(ctx.texts.back(), "(5/5)100% >>5");
    }
}

}  // namespace
