// The grammar of Russian word forms: every parse OpenCorpora's dictionary
// gives a word, and nothing else (a word the dictionary lacks has no parse).
//
// Words are Windows-1251 text in any case: the dictionary holds lower-case
// forms, so "ПЕТРОВ", "Петров" and "петров" have the same parses (the surname,
// the adjective and the name Пётр in the plural). An "е" of the word is also
// read as "ё" where the dictionary has "ё" ("елка" finds "ёлка").
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "grammar/Dawg.h"
#include "grammar/GameWords.h"
#include "grammar/GrammarFile.h"

namespace litomer::grammar {

// One dictionary parse of a word form.
struct Parse {
    std::string lemma;  // the normal form, Windows-1251 lower case (with ё where it is written)
    uint32_t tag = 0;   // the number of the form's tag (Dictionary::tag_text, tag_grammemes)
    friend bool operator==(const Parse&, const Parse&) = default;
};

class Dictionary {
  public:
    // Maps and checks the grammar file at path. Raises GrammarError naming the
    // file when it is missing, unreadable or damaged.
    static Dictionary open(const std::string& path);
    // Over bytes the caller keeps alive (tests, the fuzz target); see GrammarFile::over.
    static Dictionary over(std::string_view bytes, GrammarFile::Check check);

    // Every dictionary parse of word, in the dictionary's order. Raises
    // GrammarError when the lookup meets damaged data (only possible on a
    // file opened without its checksum).
    std::vector<Parse> parses(std::string_view word) const;

    // Calls accept(tag) for the tag of each parse of word until it returns
    // true; returns whether one did. No allocation: the fast path of filters.
    template <class F>
    bool any_tag(std::string_view word, F&& accept) const {
        return walk(
            word,
            [](void* f, uint32_t, uint32_t, uint32_t tag, std::string_view) {
                return (*static_cast<F*>(f))(tag);
            },
            &accept);
    }

    // The set of game words made with the file (GameWords): false when no
    // parse of word has a tag that game_filter_holds_tag() names; true when
    // one may have. One memory read instead of a lookup.
    bool may_be_game_word(std::string_view word) const { return game_words_.may_hold(word); }
    // Whether the game-word set holds every word with a parse of tag (< tag_count()).
    bool game_filter_holds_tag(uint32_t tag) const { return file_.game_filter_holds_tag(tag); }

    uint32_t tag_count() const { return file_.tag_count(); }
    std::string_view tag_text(uint32_t tag) const { return file_.tag_text(tag); }
    GrammemeSet tag_grammemes(uint32_t tag) const { return file_.tag_grammemes(tag); }
    uint32_t grammeme_count() const { return file_.grammeme_count(); }
    std::string_view grammeme_name(uint32_t g) const { return file_.grammeme_name(g); }
    // The number of the grammeme named name (OpenCorpora's Latin name, as in
    // "NOUN", "nomn", "Pltm"), or -1 when the dictionary has none of that name.
    int grammeme(std::string_view name) const;

    size_t file_size() const { return file_.size(); }

  private:
    explicit Dictionary(GrammarFile file);
    Dictionary(GrammarFile file, std::shared_ptr<const void> dawg_copy);
    // Visit receives (context, paradigm, form, tag, the dictionary's spelling
    // of the word) for each parse and returns true to stop; returns whether it did.
    using Visit = bool (*)(void* context, uint32_t paradigm, uint32_t form, uint32_t tag,
                           std::string_view spelling);
    bool walk(std::string_view word, Visit visit, void* context) const;
    struct Walk;
    bool walk_from(Walk& w, size_t at, uint32_t node) const;
    bool records(uint32_t node, std::string_view spelling, Visit visit, void* context) const;

    GrammarFile file_;
    std::shared_ptr<const void> dawg_copy_;  // the DAWG on large pages, when the system gave them
    Dawg dawg_;
    GameWords game_words_;
};

}  // namespace litomer::grammar
