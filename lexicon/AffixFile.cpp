#include "lexicon/AffixFile.h"

#include <algorithm>
#include <charconv>

#include "lexicon/DictionaryError.h"

namespace litomer::lexicon {

namespace {

constexpr Flag kMaxFlag = 0x10FFFF;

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

void AffixGroup::index() {
    by_char_.clear();
    others_.clear();
    const bool at_end = !prefix_;
    std::u32string named;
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
}

const std::vector<uint32_t>& AffixGroup::candidates(char32_t c) const {
    const auto it = by_char_.find(c);
    return it == by_char_.end() ? others_ : it->second;
}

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
        if (field == "0") return;
        if (!decode(aff.charset_, field, out)) throw fail("text that is not valid in its SET");
    };
    auto one_flag = [&](std::string_view text) {
        std::vector<Flag> flags;
        if (!aff.parse_flag_list(text, flags) || flags.size() != 1)
            throw fail("\"" + std::string(text) + "\" is no flag");
        return flags[0];
    };
    // The next line that is neither blank nor a comment, or false at the end.
    auto next_fields = [&](std::vector<std::string_view>& f) {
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
            if (f.size() < 4 || (f[2] != "Y" && f[2] != "N") || !read_count(f[3], count))
                throw fail(std::string(key) + " " + (f.size() > 1 ? std::string(f[1]) : "") +
                           ": no rule block header (\"" + std::string(key) +
                           " flag Y|N count\"); does the count before it say too few rules?");
            const std::string_view flag_text = f[1];
            const Flag flag = one_flag(flag_text);
            auto [it, fresh] = aff.groups_.try_emplace(flag, key == "PFX", f[2] == "Y");
            AffixGroup& group = it->second;
            if (group.prefix() != (key == "PFX"))
                throw fail("flag " + std::string(flag_text) + " has both prefix and suffix rules");
            (void)fresh;
            for (long long i = 0; i < count; ++i) {
                std::vector<std::string_view> r;
                const std::string block = std::string(key) + " " + std::string(flag_text) +
                                          " ends after " + std::to_string(i) + " of its " +
                                          std::to_string(count) + " rules";
                if (!next_fields(r)) {
                    n = lines.size() - 1;
                    throw fail("the rule block of " + block + " (the file ends)");
                }
                if (r[0] != key || r.size() < 2 || r[1] != flag_text || r.size() < 4)
                    throw fail("the rule block of " + block);
                AffixRule rule;
                std::string_view add = r[3];
                const size_t slash = add.find('/');
                if (slash != std::string_view::npos) {
                    if (slash + 1 < add.size())
                        throw fail(
                            "continuation classes of affix rules (a flag list after \"/\" in "
                            "the added text) are not supported");
                    add = add.substr(0, slash);
                }
                decode_field(r[2], rule.strip);
                decode_field(add, rule.add);
                rule.add_in_cp1251 = word_to_cp1251(rule.add, rule.add_cp1251);
                std::u32string condition;
                if (r.size() > 4) decode_field(r[4], condition);
                if (condition.empty()) condition = U".";
                if (!rule.condition.parse(condition))
                    throw fail("the condition \"" + std::string(r.size() > 4 ? r[4] : "") +
                               "\" has an unclosed or empty bracket");
                group.add(std::move(rule));
            }
        } else if (key == "AF") {
            long long count = 0;
            if (f.size() < 2 || !read_count(f[1], count) || !aff.aliases_.empty())
                throw fail("an AF block must begin with \"AF count\", once");
            aff.aliases_.reserve(static_cast<size_t>(std::min(count, 65535LL)));
            for (long long i = 0; i < count; ++i) {
                std::vector<std::string_view> r;
                if (!next_fields(r) || r[0] != "AF" || r.size() < 2) {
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
            aff.directive_flags_.push_back(flag);
            if (key == "NEEDAFFIX" || key == "PSEUDOROOT") aff.need_affix_ = flag;
            if (key == "FORBIDDENWORD") aff.forbidden_ = flag;
            if (key == "ONLYINCOMPOUND") aff.only_in_compound_ = flag;
        }
        // Any other line (TRY, KEY, REP, MAP, COMPOUNDRULE...) serves the
        // spelling checker, not the list of words, and is passed over as
        // hunspell passes over what it does not know.
    }
    for (auto& [flag, group] : aff.groups_) group.index();
    return aff;
}

bool AffixFile::parse_flag_list(std::string_view text, std::vector<Flag>& out) const {
    switch (flag_mode_) {
        case FlagMode::kChar:
            for (const char c : text) out.push_back(static_cast<unsigned char>(c));
            return true;
        case FlagMode::kLong:
            if (text.size() % 2 != 0) return false;
            for (size_t i = 0; i < text.size(); i += 2)
                out.push_back(static_cast<Flag>(static_cast<unsigned char>(text[i])) << 8 |
                              static_cast<unsigned char>(text[i + 1]));
            return true;
        case FlagMode::kNum: {
            size_t i = 0;
            while (true) {
                const size_t comma = std::min(text.find(',', i), text.size());
                long long v = 0;
                if (!read_count(text.substr(i, comma - i), v) || v < 1 || v > 65535) return false;
                out.push_back(static_cast<Flag>(v));
                if (comma == text.size()) return true;
                i = comma + 1;
            }
        }
        case FlagMode::kUtf8: {
            std::u32string flags;
            if (!decode(Charset::kUtf8, text, flags)) return false;
            for (const char32_t c : flags) out.push_back(std::min<Flag>(c, kMaxFlag));
            return true;
        }
    }
    return false;
}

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
    const auto it = groups_.find(flag);
    return it == groups_.end() ? nullptr : &it->second;
}

bool AffixFile::names_flag(Flag flag) const {
    return std::find(directive_flags_.begin(), directive_flags_.end(), flag) !=
           directive_flags_.end();
}

}  // namespace litomer::lexicon
