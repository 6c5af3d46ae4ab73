/*
 * Reads a hunspell affix file into groups of rules, one group per flag, and builds the tables that
 * find the rules for a word's outer character or byte. parse() goes over the lines twice: first
 * for the character set and flag notation, which decide how other fields are read, then for rule
 * blocks, flag aliases and directives. The indexes are built last, once no more rules or groups
 * can be added. Errors are raised as DictionaryError with the file's name and the line reached.
 */
#include "lexicon/AffixFile.h"

#include <algorithm>
#include <charconv>

#include "lexicon/DictionaryError.h"

namespace litomer::lexicon {

namespace {

constexpr Flag kMaxFlag = 0x10FFFF;

// The views point into text, so it must outlive them. Blank lines are kept, because a line's index
// plus one is the number shown in errors; a newline at the very end adds no extra line.
std::vector<std::string_view> split_lines(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// Runs of blanks count as one separator and no field is ever empty, which is_comment() relies on
// when it takes front() of the first.
std::vector<std::string_view> split_fields(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) fields.push_back(line.substr(start, i - start));
    }
    return fields;
}

bool is_comment(const std::vector<std::string_view>& fields) {
    return fields.empty() || fields[0].front() == '#';
}

// The number must fill the whole text and fit: "12x", "", "-1" and a value too large for long long
// all give false.
bool read_count(std::string_view text, long long& value) {
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    return r.ec == std::errc() && r.ptr == text.data() + text.size() && value >= 0;
}

// Directives whose flag an entry may carry without any rule having it.
constexpr std::string_view kFlagDirectives[] = {
    "KEEPCASE",      "NOSUGGEST",     "WARN",          "FORCEUCASE",         "SUBSTANDARD",
    "CIRCUMFIX",     "COMPOUNDFLAG",  "COMPOUNDBEGIN", "COMPOUNDMIDDLE",     "COMPOUNDEND",
    "COMPOUNDLAST",  "COMPOUNDFIRST", "COMPOUNDROOT",  "COMPOUNDPERMITFLAG", "COMPOUNDFORBIDFLAG",
    "LEMMA_PRESENT", "NEEDAFFIX",     "PSEUDOROOT",    "FORBIDDENWORD",      "ONLYINCOMPOUND",
};

// What the expansion cannot do right: refused rather than guessed at.
constexpr std::string_view kRefused[] = {"IGNORE", "OCONV"};

}  // namespace

// Builds two indexes of the rules by the character nearest the affix: by_char_ with others_ for
// Unicode words, and the byte tables for Windows-1251 words. Every list holds rules in file order.
// It starts from empty tables, so it can be run again after rules were added.
void AffixGroup::index() {
    by_char_.clear();
    others_.clear();
    const bool at_end = !prefix_;
    std::u32string named;
    // Characters inside "[^...]" are gathered too, since such a rule must be missing from exactly
    // their lists. With the outer positions "y", "[^y]" and "." the list of y is rules 0 and 2,
    // and others_ is rules 1 and 2.
    for (const AffixRule& r : rules_) named += r.condition.outer_named(at_end);
    std::sort(named.begin(), named.end());
    named.erase(std::unique(named.begin(), named.end()), named.end());
    for (const char32_t c : named) {
        std::vector<uint32_t>& list = by_char_[c];
        for (uint32_t i = 0; i < rules_.size(); ++i)
            if (rules_[i].condition.outer_takes(c, at_end)) list.push_back(i);
    }
    // A character no condition names passes "." and "[^...]" alone.
    constexpr char32_t kUnnamed = 0xFFFFFFFF;
    for (uint32_t i = 0; i < rules_.size(); ++i)
        if (rules_[i].condition.outer_takes(kUnnamed, at_end)) others_.push_back(i);

    // The same by Windows-1251 byte: each rule's strip and condition made
    // one byte set a position, outermost first; the rule goes into the list
    // of each byte its outermost set takes, in file order.
    byte_sets_.clear();
    std::vector<Cp1251Test> tests;
    for (uint32_t i = 0; i < rules_.size(); ++i) {
        const AffixRule& r = rules_[i];
        // A strip text with a character outside the code page cannot occur in a Windows-1251 word,
        // so the rule has no test here.
        if (!r.strip_in_cp1251) continue;
        const std::string_view strip = r.strip_cp1251;
        const size_t cond = r.condition.length();
        // Strip and condition overlap at the same end of the word, so the longer one sets the
        // length. A suffix rule with strip "y" and condition "[^aeiou]y" has length 2: set 0 holds
        // y alone, set 1 everything the class takes.
        const size_t length = std::max(strip.size(), cond);
        Cp1251Test t{i, static_cast<uint32_t>(byte_sets_.size()), static_cast<uint32_t>(length),
                     static_cast<uint32_t>(strip.size())};
        for (size_t j = 0; j < length; ++j) {
            ByteSet set;
            // Starts with all bits set for a position beyond the condition; there the strip byte
            // always narrows it, as length is the larger of the two.
            set.fill(~uint64_t{0});
            if (j < cond) set = r.condition.byte_set(at_end ? cond - 1 - j : j);
            if (j < strip.size()) {
                const auto b =
                    static_cast<unsigned char>(at_end ? strip[strip.size() - 1 - j] : strip[j]);
                // When the condition refuses the strip's own byte, the set stays empty and the
                // rule can match no word.
                const bool in = (set[b >> 6] >> (b & 63)) & 1;
                set.fill(0);
                if (in) set[b >> 6] = uint64_t{1} << (b & 63);
            }
            byte_sets_.push_back(set);
        }
        tests.push_back(t);
    }
    auto takes = [this](const Cp1251Test& t, int b) {
        // A rule with neither strip nor condition fits any word, so it goes into the list of every
        // byte.
        if (t.length == 0) return true;
        const ByteSet& set = byte_sets_[t.sets];
        return ((set[static_cast<size_t>(b) >> 6] >> (b & 63)) & 1) != 0;
    };
    // Counts one place higher, so that the running sum turns the counts into starts. With 3 rules
    // for byte 1 and 2 for byte 2, fill[2] = 3 and fill[3] = 2 become 3 and 5: byte 1 starts at 0,
    // byte 2 at 3, byte 3 at 5. The last element, fill[256], is the total.
    std::array<uint32_t, 257> fill{};
    for (const Cp1251Test& t : tests)
        for (int b = 1; b < 256; ++b)
            if (takes(t, b)) ++fill[static_cast<size_t>(b) + 1];
    for (size_t b = 1; b < fill.size(); ++b) fill[b] += fill[b - 1];
    // Copied before the next loop uses fill as write positions and moves each start to the end of
    // its list.
    byte_start_ = fill;
    by_byte_.assign(fill[256], Cp1251Test{});
    // Going through the tests in the outer loop keeps file order within each byte's list.
    for (const Cp1251Test& t : tests)
        for (int b = 1; b < 256; ++b)
            if (takes(t, b)) by_byte_[fill[static_cast<size_t>(b)]++] = t;

    // A long list split by the next byte: most of its rules differ there,
    // and a test that fails costs a mispredicted branch.
    constexpr uint32_t kSplitFrom = 8;
    auto takes_next = [this](const Cp1251Test& t, int b) {
        // A test of fewer than two positions does not look at the next byte and so belongs in each
        // of its lists.
        if (t.length < 2) return true;
        const ByteSet& set = byte_sets_[t.sets + 1];
        return ((set[static_cast<size_t>(b) >> 6] >> (b & 63)) & 1) != 0;
    };
    // Bytes whose list stays unsplit keep kNoSecond and are served from by_byte_ alone.
    second_of_.fill(kNoSecond);
    second_start_.clear();
    by_second_.clear();
    for (int outer = 1; outer < 256; ++outer) {
        const auto o = static_cast<size_t>(outer);
        const std::span<const Cp1251Test> list = std::span<const Cp1251Test>(by_byte_).subspan(
            byte_start_[o], byte_start_[o + 1] - byte_start_[o]);
        if (list.size() < kSplitFrom) continue;
        // Split only where the lists by the next byte are short on average
        // (a quarter of the list at most): a rule that looks at no next
        // byte would be in every one of them.
        size_t total = 0;
        // Adds up the lengths of all 255 lists before anything is stored. For a list of 8 rules
        // the limit is 255 * 8 / 4 = 510 entries, about two rules for each next byte.
        for (int next = 1; next < 256; ++next)
            for (const Cp1251Test& t : list) total += takes_next(t, next) ? 1 : 0;
        if (total > 255 * list.size() / 4) continue;
        // Each split byte owns a run of 257 starts: two written here, then one after each of the
        // 255 next bytes. The list for next byte x lies between elements x and x + 1 of that run.
        second_of_[o] = static_cast<uint32_t>(second_start_.size());
        // The start of each byte's list, then the end of the last: byte 0,
        // in no word, has an empty list.
        second_start_.insert(second_start_.end(), 2, static_cast<uint32_t>(by_second_.size()));
        for (int next = 1; next < 256; ++next) {
            for (const Cp1251Test& t : list)
                if (takes_next(t, next)) by_second_.push_back(t);
            second_start_.push_back(static_cast<uint32_t>(by_second_.size()));
        }
    }
}

// A character that no condition names has no list of its own and gets others_, the rules open to
// any such character.
const std::vector<uint32_t>& AffixGroup::candidates(char32_t c) const {
    const auto it = by_char_.find(c);
    return it == by_char_.end() ? others_ : it->second;
}

// The line index n is shared by the lambdas and both passes, so fail() names the line being read
// at that moment.
AffixFile AffixFile::parse(std::string_view text, const std::string& name) {
    AffixFile aff;
    const std::vector<std::string_view> lines = split_lines(text);
    size_t n = 0;  // the index of the line being read
    auto fail = [&](const std::string& what) -> DictionaryError {
        return DictionaryError(name + " line " + std::to_string(n + 1) + ": " + what);
    };

    // The character set and the flag notation hold for the whole file,
    // wherever they stand in it.
    for (n = 0; n < lines.size(); ++n) {
        const auto f = split_fields(lines[n]);
        if (f.size() < 2) continue;
        if (f[0] == "SET") {
            const auto cs = charset_named(f[1]);
            if (!cs) throw fail("unknown character set \"" + std::string(f[1]) + "\"");
            aff.charset_ = *cs;
        } else if (f[0] == "FLAG") {
            if (f[1] == "long") {
                aff.flag_mode_ = FlagMode::kLong;
            } else if (f[1] == "num") {
                aff.flag_mode_ = FlagMode::kNum;
            } else if (f[1] == "UTF-8") {
                aff.flag_mode_ = FlagMode::kUtf8;
            } else if (f[1] != "char") {
                throw fail("unknown flag notation \"" + std::string(f[1]) + "\"");
            }
        }
    }

    auto decode_field = [&](std::string_view field, std::u32string& out) {
        out.clear();
        // "0" is the notation for empty text: nothing to strip, nothing to add.
        if (field == "0") return;
        if (!decode(aff.charset_, field, out)) throw fail("text that is not valid in its SET");
    };
    auto one_flag = [&](std::string_view text) {
        // Uses parse_flag_list and not parse_flags, so a number here is never taken as an AF
        // alias. Text that gives two flags is refused, such as "AB" in the one-byte notation.
        std::vector<Flag> flags;
        if (!aff.parse_flag_list(text, flags) || flags.size() != 1)
            throw fail("\"" + std::string(text) + "\" is no flag");
        return flags[0];
    };
    // The next line that is neither blank nor a comment, or false at the end.
    auto next_fields = [&](std::vector<std::string_view>& f) {
        // Moves the shared index, so the main loop goes on after the block once its rules are
        // read.
        while (++n < lines.size()) {
            f = split_fields(lines[n]);
            if (!is_comment(f)) return true;
        }
        return false;
    };

    for (n = 0; n < lines.size(); ++n) {
        std::vector<std::string_view> f = split_fields(lines[n]);
        if (is_comment(f)) continue;
        const std::string_view key = f[0];
        if (key == "PFX" || key == "SFX") {
            long long count = 0;
            // A rule line left over from a block whose count was too low also arrives here and
            // normally fails, as its third field is a strip text and not Y or N.
            if (f.size() < 4 || (f[2] != "Y" && f[2] != "N") || !read_count(f[3], count))
                throw fail(std::string(key) + " " + (f.size() > 1 ? std::string(f[1]) : "") +
                           ": no rule block header (\"" + std::string(key) +
                           " flag Y|N count\"); does the count before it say too few rules?");
            const std::string_view flag_text = f[1];
            const Flag flag = one_flag(flag_text);
            // A second block for the same flag adds its rules to the first group, and the Y or N
            // of the first header stays in force.
            const auto [it, fresh] =
                aff.group_of_.try_emplace(flag, static_cast<uint32_t>(aff.groups_.size()));
            if (fresh) aff.groups_.emplace_back(key == "PFX", f[2] == "Y");
            // The reference stays valid through the block, since groups_ grows only at a header.
            AffixGroup& group = aff.groups_[it->second];
            if (group.prefix() != (key == "PFX"))
                throw fail("flag " + std::string(flag_text) + " has both prefix and suffix rules");
            for (long long i = 0; i < count; ++i) {
                std::vector<std::string_view> r;
                const std::string block = std::string(key) + " " + std::string(flag_text) +
                                          " ends after " + std::to_string(i) + " of its " +
                                          std::to_string(count) + " rules";
                if (!next_fields(r)) {
                    // n has run past the end; it is set back so that the error names the last
                    // line.
                    n = lines.size() - 1;
                    throw fail("the rule block of " + block + " (the file ends)");
                }
                // A line for another flag or directive means the count promised more rules than
                // there are.
                if (r[0] != key || r.size() < 2 || r[1] != flag_text || r.size() < 4)
                    throw fail("the rule block of " + block);
                AffixRule rule;
                std::string_view add = r[3];
                const size_t slash = add.find('/');
                if (slash != std::string_view::npos) {
                    // A slash with nothing after it is accepted and cut off; only a flag list
                    // behind it is refused.
                    if (slash + 1 < add.size())
                        throw fail(
                            "continuation classes of affix rules (a flag list after \"/\" in "
                            "the added text) are not supported");
                    add = add.substr(0, slash);
                }
                decode_field(r[2], rule.strip);
                decode_field(add, rule.add);
                // Both texts are also kept in Windows-1251, with a flag telling whether the
                // conversion worked; index() reads the strip's flag.
                rule.add_in_cp1251 = word_to_cp1251(rule.add, rule.add_cp1251);
                rule.strip_in_cp1251 = word_to_cp1251(rule.strip, rule.strip_cp1251);
                std::u32string condition;
                if (r.size() > 4) decode_field(r[4], condition);
                // A missing condition and "0" both come out empty and are read as ".", no
                // condition.
                if (condition.empty()) condition = U".";
                if (!rule.condition.parse(condition))
                    throw fail("the condition \"" + std::string(r.size() > 4 ? r[4] : "") +
                               "\" has an unclosed or empty bracket");
                group.add(std::move(rule));
            }
        } else if (key == "AF") {
            long long count = 0;
            // Once aliases have been stored, another AF header is refused, as the entries' numbers
            // count from the first list.
            if (f.size() < 2 || !read_count(f[1], count) || !aff.aliases_.empty())
                throw fail("an AF block must begin with \"AF count\", once");
            // The count comes from the file, so the reservation is capped; a huge number then
            // fails for lack of lines and not for lack of memory.
            aff.aliases_.reserve(static_cast<size_t>(std::min(count, 65535LL)));
            for (long long i = 0; i < count; ++i) {
                std::vector<std::string_view> r;
                if (!next_fields(r) || r[0] != "AF" || r.size() < 2) {
                    // n equals lines.size() when the file ended, and stays where it is when a
                    // wrong line was found.
                    n = std::min(n, lines.size() - 1);
                    throw fail("the AF block ends after " + std::to_string(i) + " of its " +
                               std::to_string(count) + " flag lists");
                }
                std::vector<Flag> flags;
                if (!aff.parse_flag_list(r[1], flags))
                    throw fail("\"" + std::string(r[1]) + "\" is no flag list");
                aff.aliases_.push_back(std::move(flags));
            }
        } else if (std::find(std::begin(kRefused), std::end(kRefused), key) != std::end(kRefused)) {
            throw fail(std::string(key) + " is not supported");
        } else if (key == "FULLSTRIP") {
            aff.full_strip_ = true;
        } else if (std::find(std::begin(kFlagDirectives), std::end(kFlagDirectives), key) !=
                   std::end(kFlagDirectives)) {
            if (f.size() < 2) throw fail(std::string(key) + " names no flag");
            const Flag flag = one_flag(f[1]);
            // Kept for names_flag(), which lets a caller tell a flag used by a directive from one
            // that nothing defines.
            aff.directive_flags_.push_back(flag);
            if (key == "NEEDAFFIX" || key == "PSEUDOROOT") aff.need_affix_ = flag;
            if (key == "FORBIDDENWORD") aff.forbidden_ = flag;
            if (key == "ONLYINCOMPOUND") aff.only_in_compound_ = flag;
        }
        // Any other line (TRY, KEY, REP, MAP, COMPOUNDRULE...) serves the
        // spelling checker, not the list of words, and is passed over as
        // hunspell passes over what it does not know.
    }
    // Done after the last line because a later block may still add rules to an earlier group.
    for (AffixGroup& group : aff.groups_) group.index();
    aff.index_groups();
    return aff;
}

// small_group_of_ stores the group's place plus one, so 0 can mean no group. Its length is the
// highest small flag plus one: if the only flag is 65, it has 66 elements and element 65 holds 1.
void AffixFile::index_groups() {
    // A flat table for the flags of one or two bytes and small numbers: a
    // lookup for every flag of every entry.
    constexpr Flag kSmall = 1 << 16;
    Flag top = 0;
    for (const auto& [flag, place] : group_of_)
        if (flag < kSmall) top = std::max(top, flag + 1);
    small_group_of_.assign(top, 0);
    for (const auto& [flag, place] : group_of_)
        if (flag < kSmall) small_group_of_[flag] = place + 1;
}

// Appends to out without clearing it. A false return may leave the flags read before the error in
// it, so callers must not use them.
bool AffixFile::parse_flag_list(std::string_view text, std::vector<Flag>& out) const {
    switch (flag_mode_) {
        case FlagMode::kChar:
            for (const char c : text) out.push_back(static_cast<unsigned char>(c));
            return true;
        case FlagMode::kLong:
            if (text.size() % 2 != 0) return false;
            // The first byte becomes the high one: "Aa" gives 0x4161. An odd length leaves half a
            // flag and was refused above.
            for (size_t i = 0; i < text.size(); i += 2)
                out.push_back(static_cast<Flag>(static_cast<unsigned char>(text[i])) << 8 |
                              static_cast<unsigned char>(text[i + 1]));
            return true;
        case FlagMode::kNum: {
            size_t i = 0;
            while (true) {
                const size_t comma = std::min(text.find(',', i), text.size());
                long long v = 0;
                // An empty number is refused, so "1,,2", "1," and an empty text all fail. 0 is no
                // flag, and 65535 is the highest one.
                if (!read_count(text.substr(i, comma - i), v) || v < 1 || v > 65535) return false;
                out.push_back(static_cast<Flag>(v));
                if (comma == text.size()) return true;
                i = comma + 1;
            }
        }
        case FlagMode::kUtf8: {
            std::u32string flags;
            if (!decode(Charset::kUtf8, text, flags)) return false;
            // Each character is one flag, however many bytes it takes in the file.
            for (const char32_t c : flags) out.push_back(std::min<Flag>(c, kMaxFlag));
            return true;
        }
    }
    return false;
}

// Once an AF block was read, an entry's flag field is a number counted from 1: "2" means
// aliases_[1]. Anything that is not a number within the list fails; it is not tried as a plain
// flag list.
bool AffixFile::parse_flags(std::string_view text, std::vector<Flag>& out) const {
    if (aliases_.empty()) return parse_flag_list(text, out);
    long long index = 0;
    if (!read_count(text, index) || index < 1 || index > static_cast<long long>(aliases_.size()))
        return false;
    const auto& flags = aliases_[static_cast<size_t>(index - 1)];
    out.insert(out.end(), flags.begin(), flags.end());
    return true;
}

const AffixGroup* AffixFile::group(Flag flag) const {
    // Within the table its answer is final, as index_groups() entered every small flag. The map is
    // asked for larger flags and for those above the highest small one.
    if (flag < small_group_of_.size()) {
        const uint32_t place = small_group_of_[flag];
        return place == 0 ? nullptr : &groups_[place - 1];
    }
    const auto it = group_of_.find(flag);
    return it == group_of_.end() ? nullptr : &groups_[it->second];
}

// Says only whether a directive carries the flag; a flag that has rules alone gives false.
bool AffixFile::names_flag(Flag flag) const {
    return std::find(directive_flags_.begin(), directive_flags_.end(), flag) !=
           directive_flags_.end();
}

}  // namespace litomer::lexicon
