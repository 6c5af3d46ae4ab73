/*
 * Turns grammeme names into bit sets and works out ahead, once per dictionary tag, whether a parse
 * with that tag is kept. The constructor fills tag_ok_, which accepts() then reads for the tags of
 * a word, so the rule and the sets are not evaluated again for each word. It also decides whether
 * the file's game-word set may be asked first.
 */
#include "grammar/GrammarFilter.h"

#include <string>

#include "grammar/GrammarError.h"

namespace litomer::grammar {

namespace {

GrammemeSet named(const Dictionary& dictionary, std::initializer_list<std::string_view> names) {
    GrammemeSet set;
    for (std::string_view name : names) {
        const int g = dictionary.grammeme(name);
        if (g < 0)
            throw GrammarError("the grammar dictionary lacks the grammeme " + std::string(name));
        set.add(static_cast<unsigned>(g));
    }
    return set;
}

std::string_view trim_blanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

}  // namespace

// Empty names between commas are skipped: "NOUN, ,sing" gives two grammemes, while "," alone gives
// none and is refused.
GrammemeSet parse_grammemes(const Dictionary& dictionary, std::string_view list) {
    GrammemeSet set;
    while (true) {
        const size_t comma = list.find(',');
        const std::string_view name = trim_blanks(list.substr(0, comma));
        if (!name.empty()) {
            const int g = dictionary.grammeme(name);
            if (g < 0) throw GrammarError("unknown grammeme \"" + std::string(name) + "\"");
            set.add(static_cast<unsigned>(g));
        }
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    if (set.empty()) throw GrammarError("no grammeme named");
    return set;
}

namespace {

// The game rule with its grammemes looked up once.
struct GameRule {
    explicit GameRule(const Dictionary& d)
        : noun_nomn(named(d, {"NOUN", "nomn"})),
          excluded(named(d, {"Name", "Surn", "Patr", "Geox", "Orgn", "Trad", "Abbr", "Init"})),
          sing(named(d, {"sing"})),
          plur_pltm(named(d, {"plur", "Pltm"})) {}
    bool passes(const GrammemeSet& t) const {
        // One excluded mark is enough to refuse a tag, but a plural needs both plur and Pltm: plur
        // alone fails.
        return t.contains(noun_nomn) && !t.meets(excluded) &&
               (t.contains(sing) || t.contains(plur_pltm));
    }
    GrammemeSet noun_nomn, excluded, sing, plur_pltm;
};

}  // namespace

// Looks up the rule's names anew at each call; the constructor below keeps one GameRule for its
// loops instead.
bool game_tag(const Dictionary& dictionary, uint32_t tag) {
    return GameRule(dictionary).passes(dictionary.tag_grammemes(tag));
}

GrammarFilter::GrammarFilter(const Dictionary& dictionary, bool game,
                             std::vector<GrammemeSet> sets) {
    // dictionary_ stays null here, which is what makes active() false and accepts() keep every
    // word.
    if (!game && sets.empty()) return;
    const GameRule rule(dictionary);
    tag_ok_.assign(dictionary.tag_count(), 0);
    for (uint32_t tag = 0; tag < dictionary.tag_count(); ++tag) {
        const GrammemeSet t = dictionary.tag_grammemes(tag);
        if (game && !rule.passes(t)) continue;
        // Without sets this starts true, so the game rule alone decides.
        bool in_a_set = sets.empty();
        for (const GrammemeSet& s : sets) in_a_set = in_a_set || t.contains(s);
        tag_ok_[tag] = in_a_set ? 1 : 0;
    }
    // The set was made by the build with its own copy of the rule: it is
    // asked only when it holds the words of every tag this rule passes.
    game_words_first_ = game;
    // One tag that the rule passes and the file's set does not cover turns the shortcut off, since
    // accepts() would otherwise drop words wrongly.
    for (uint32_t tag = 0; game_words_first_ && tag < dictionary.tag_count(); ++tag)
        if (rule.passes(dictionary.tag_grammemes(tag)) && !dictionary.game_filter_holds_tag(tag))
            game_words_first_ = false;
    dictionary_ = &dictionary;
}

}  // namespace litomer::grammar
