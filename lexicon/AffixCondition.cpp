/*
 * Parses an affix condition into one Position per character and tests words against it. Each
 * position is kept in two forms, the characters it names and a bit set of Windows-1251 bytes, and
 * both must give the same answer for a character the code page has. parse() fills the two
 * together, so takes() and takes_byte() can be used on any parsed condition.
 */
#include "lexicon/AffixCondition.h"

#include "lexicon/Charset.h"
#include "text/Cp1251Literal.h"

namespace litomer::lexicon {

bool AffixCondition::Position::takes(char32_t c) const {
    // A single named character is compared directly, without a search.
    if (kind == kOneOf && chars.size() == 1) return chars[0] == c;
    switch (kind) {
        case kAny:
            return true;
        case kOneOf:
            return chars.find(c) != std::u32string::npos;
        case kNoneOf:
            return chars.find(c) == std::u32string::npos;
    }
    return false;
}

void AffixCondition::Position::set_bytes() {
    // A byte's character is the one the code page gives it; a character the
    // code page lacks is in no Windows-1251 word and changes no bit.
    static const std::array<uint64_t, 4> kEveryByte = [] {
        std::array<uint64_t, 4> all{};
        // Byte 0 is left out, as set_bytes() takes a 0 from cp1251_byte to mean that the character
        // has no byte.
        for (int b = 1; b < 256; ++b) {
            const auto byte = static_cast<unsigned char>(b);
            // A byte counts only when its character maps back to the same byte.
            if (cp1251_byte(cp1251::to_unicode(byte)) == static_cast<char>(byte))
                all[byte >> 6] |= uint64_t{1} << (byte & 63);
        }
        return all;
    }();
    std::array<uint64_t, 4> named{};
    for (const char32_t c : chars) {
        const auto byte = static_cast<unsigned char>(cp1251_byte(c));
        if (byte != 0) named[byte >> 6] |= uint64_t{1} << (byte & 63);
    }
    for (size_t i = 0; i < bytes.size(); ++i) {
        switch (kind) {
            case kAny:
                bytes[i] = kEveryByte[i];
                break;
            case kOneOf:
                bytes[i] = named[i];
                break;
            case kNoneOf:
                // Masking with kEveryByte keeps byte 0 and bytes without a round trip out of the
                // complement.
                bytes[i] = kEveryByte[i] & ~named[i];
                break;
        }
    }
}

// "[^ab]c" gives two positions: none of a and b, then c. A "^" outside brackets is an ordinary
// character.
bool AffixCondition::parse(std::u32string_view text) {
    std::vector<Position> positions;
    if (text != U".") {
        for (size_t i = 0; i < text.size(); ++i) {
            Position p;
            if (text[i] == U'[') {
                const size_t close = text.find(U']', i + 1);
                if (close == std::u32string_view::npos) return false;
                std::u32string_view inside = text.substr(i + 1, close - i - 1);
                p.kind = Position::kOneOf;
                if (!inside.empty() && inside.front() == U'^') {
                    p.kind = Position::kNoneOf;
                    inside.remove_prefix(1);
                }
                // Checked after "^" is removed, so "[^]" is refused as well as "[]".
                if (inside.empty()) return false;
                p.chars = inside;
                // The loop's own step then moves past the bracket.
                i = close;
            } else if (text[i] == U']') {
                return false;
            } else if (text[i] != U'.') {
                p.kind = Position::kOneOf;
                p.chars = text.substr(i, 1);
            }
            p.set_bytes();
            positions.push_back(std::move(p));
        }
    }
    // Stored only after the whole text was read, so a false return leaves the old condition in
    // place.
    positions_ = std::move(positions);
    return true;
}

bool AffixCondition::holds(std::u32string_view word, bool at_end) const {
    const size_t n = positions_.size();
    if (word.size() < n) return false;
    // For a suffix the last n characters are compared: with n = 2 and a word of 5, from is 3.
    const size_t from = at_end ? word.size() - n : 0;
    for (size_t i = 0; i < n; ++i)
        if (!positions_[i].takes(word[from + i])) return false;
    return true;
}

bool AffixCondition::outer_takes(char32_t c, bool at_end) const {
    if (positions_.empty()) return true;
    return (at_end ? positions_.back() : positions_.front()).takes(c);
}

bool AffixCondition::outer_takes_byte(unsigned char b, bool at_end) const {
    if (positions_.empty()) return true;
    return (at_end ? positions_.back() : positions_.front()).takes_byte(b);
}

// The characters of a "[^...]" class are returned too, although the position refuses them; "."
// gives an empty string.
std::u32string AffixCondition::outer_named(bool at_end) const {
    if (positions_.empty()) return {};
    return (at_end ? positions_.back() : positions_.front()).chars;
}

}  // namespace litomer::lexicon
