// The affix file (.aff) of a hunspell dictionary: its character set, how its
// flags are written, and the prefix and suffix rules of each flag.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "lexicon/AffixCondition.h"
#include "lexicon/Charset.h"

namespace litomer::lexicon {

using Flag = uint32_t;

// One rule: take strip off the word's end (a suffix) or start (a prefix),
// put add there, when the word meets the condition.
struct AffixRule {
    std::u32string strip;
    std::u32string add;
    AffixCondition condition;
    // add in Windows-1251 when the code page holds it (and it holds no
    // control character): forms are then made byte by byte.
    std::string add_cp1251;
    bool add_in_cp1251 = false;
};

// The rules of one flag, all prefixes or all suffixes.
class AffixGroup {
  public:
    AffixGroup(bool prefix, bool cross) : prefix_(prefix), cross_(cross) {}
    bool prefix() const { return prefix_; }
    // May join a rule of the other kind on the same word (a cross product).
    bool cross() const { return cross_; }
    const std::vector<AffixRule>& rules() const { return rules_; }
    void add(AffixRule rule) { rules_.push_back(std::move(rule)); }
    // Builds the lookup behind candidates(); called once all rules are in.
    void index();
    // The indexes of the rules, in file order, whose condition may hold on a
    // word with c at the end the rules look at (the last character for a
    // suffix, the first for a prefix): every rule that can apply is among
    // them. index() must have been called.
    const std::vector<uint32_t>& candidates(char32_t c) const;

  private:
    bool prefix_;
    bool cross_;
    std::vector<AffixRule> rules_;
    std::unordered_map<char32_t, std::vector<uint32_t>> by_char_;
    std::vector<uint32_t> others_;
};

class AffixFile {
  public:
    enum class FlagMode { kChar, kLong, kNum, kUtf8 };

    // Reads the text of an .aff file; name is the file's name for messages.
    // Raises DictionaryError "<name> line <n>: <what>" for an unknown SET, a
    // rule block shorter than its count (or a rule of another flag inside
    // it), a condition with an unclosed bracket, a bad FLAG or flag, and for
    // what the expansion does not do: continuation classes of rules, IGNORE,
    // OCONV.
    static AffixFile parse(std::string_view text, const std::string& name);

    Charset charset() const { return charset_; }
    FlagMode flag_mode() const { return flag_mode_; }

    // The flags written in text (a .dic entry's flags after its "/"), in
    // their order, appended to out; an alias number (AF) stands for its
    // flags. False when text is no valid flag list.
    bool parse_flags(std::string_view text, std::vector<Flag>& out) const;

    // The rules of flag, or nullptr when no rule has it.
    const AffixGroup* group(Flag flag) const;
    // A flag that a directive names (KEEPCASE, COMPOUNDFLAG...): an entry may
    // carry it although no rule has it.
    bool names_flag(Flag flag) const;

    // Entries with this flag are no words, only their forms are.
    std::optional<Flag> need_affix() const { return need_affix_; }
    // Entries with one of these flags are no words at all.
    std::optional<Flag> forbidden() const { return forbidden_; }
    std::optional<Flag> only_in_compound() const { return only_in_compound_; }
    // A rule may strip the whole word (FULLSTRIP).
    bool full_strip() const { return full_strip_; }

  private:
    bool parse_flag_list(std::string_view text, std::vector<Flag>& out) const;

    Charset charset_ = Charset::kIso8859_1;
    FlagMode flag_mode_ = FlagMode::kChar;
    std::unordered_map<Flag, AffixGroup> groups_;
    std::vector<Flag> directive_flags_;
    std::vector<std::vector<Flag>> aliases_;
    std::optional<Flag> need_affix_, forbidden_, only_in_compound_;
    bool full_strip_ = false;
};

}  // namespace litomer::lexicon
