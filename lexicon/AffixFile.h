// The affix file (.aff) of a hunspell dictionary: its character set, how its
// flags are written, and the prefix and suffix rules of each flag.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/Check.h"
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
    // strip in Windows-1251 likewise; a rule whose strip the code page lacks
    // applies to no Windows-1251 word.
    std::string strip_cp1251;
    bool strip_in_cp1251 = false;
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
    // A rule as a Windows-1251 word is tested for it: its strip and its
    // condition together, position by position from the end it looks at.
    struct Cp1251Test {
        uint32_t rule;    // its index in rules()
        uint32_t sets;    // the first of its length byte sets in byte_sets()
        uint32_t length;  // the positions tested: the longer of strip and condition
        uint32_t strip;   // the characters of its strip
        // Whether the rule applies to word (Windows-1251) whose outer byte
        // the list it came from is for; full_strip: it may strip the whole word.
        bool applies(const AffixGroup& g, std::string_view word, bool full_strip) const {
            const size_t n = word.size();
            if (n < length || (n == strip && !full_strip)) return false;
            const ByteSet* set = g.byte_sets_.data() + sets;
            const auto* w = reinterpret_cast<const unsigned char*>(word.data());
            // Every position tested, without a branch on each: whether a
            // rule applies is hard to foretell, and a wrong guess costs more
            // than the few tests a failed one could skip.
            uint64_t all = 1;
            for (size_t j = 1; j < length; ++j) {
                const unsigned char b = g.prefix_ ? w[j] : w[n - 1 - j];
                all &= set[j][b >> 6] >> (b & 63);
            }
            return (all & 1) != 0;
        }
    };
    // The tests of the rules, in file order, that may apply to word (in
    // Windows-1251, not empty): those whose strip is Windows-1251 text and
    // whose strip and condition take the word's outer byte (the last for a
    // suffix, the first for a prefix) and, where many rules share that byte,
    // the byte next to it. index() must have been called.
    std::span<const Cp1251Test> cp1251_candidates(std::string_view word) const {
        LITOMER_CHECK(!word.empty(), "an empty word has no outer byte");
        const auto* w = reinterpret_cast<const unsigned char*>(word.data());
        const size_t n = word.size();
        const unsigned char outer = prefix_ ? w[0] : w[n - 1];
        const uint32_t second = second_of_[outer];
        if (second == kNoSecond || n < 2) {
            return std::span<const Cp1251Test>(by_byte_).subspan(
                byte_start_[outer], byte_start_[outer + 1] - byte_start_[outer]);
        }
        const unsigned char next = prefix_ ? w[1] : w[n - 2];
        const uint32_t* start = second_start_.data() + second;
        return std::span<const Cp1251Test>(by_second_)
            .subspan(start[next], start[next + 1] - start[next]);
    }

  private:
    bool prefix_;
    bool cross_;
    std::vector<AffixRule> rules_;
    std::unordered_map<char32_t, std::vector<uint32_t>> by_char_;
    std::vector<uint32_t> others_;
    using ByteSet = std::array<uint64_t, 4>;
    // The lists of cp1251_candidates one after the other, byte by byte.
    std::vector<Cp1251Test> by_byte_;
    std::array<uint32_t, 257> byte_start_{};
    // The byte sets of the tests, a rule's one after the other.
    std::vector<ByteSet> byte_sets_;
    // For an outer byte that many tests share, their lists by the byte next
    // to it, likewise: 257 starts into by_second_ at second_of_[outer].
    static constexpr uint32_t kNoSecond = UINT32_MAX;
    std::array<uint32_t, 256> second_of_{};
    std::vector<uint32_t> second_start_;
    std::vector<Cp1251Test> by_second_;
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

    // Makes the table group() looks flags up in, once all rules are in.
    void index_groups();

    Charset charset_ = Charset::kIso8859_1;
    FlagMode flag_mode_ = FlagMode::kChar;
    std::vector<AffixGroup> groups_;
    std::unordered_map<Flag, uint32_t> group_of_;  // a flag's place in groups_
    // The same for the flags below its size, a place + 1 (0: no rule).
    std::vector<uint32_t> small_group_of_;
    std::vector<Flag> directive_flags_;
    std::vector<std::vector<Flag>> aliases_;
    std::optional<Flag> need_affix_, forbidden_, only_in_compound_;
    bool full_strip_ = false;
};

}  // namespace litomer::lexicon
