/*
 * Turns a word into a 64-bit hash and tests that hash against a blocked bit filter.
 * game_word_hash() folds each byte through kFold and mixes the result eight bytes at a time;
 * may_hold() then spends the high half on choosing a block and the low half on eight bits inside
 * it. Fold, salts and mixing must stay in step with the builder of the file, or held words would
 * be turned away.
 */
#include "grammar/GameWords.h"

#include <array>
#include <cstring>

#include "base/Check.h"
#include "text/Text.h"

namespace litomer::grammar {

namespace {

// Each byte in lower case, ё as е.
constexpr std::array<unsigned char, 256> kFold = [] {
    std::array<unsigned char, 256> fold{};
    for (int i = 0; i < 256; ++i) {
        const unsigned char lower = detail::kCase.lower[i];
        fold[static_cast<size_t>(i)] = lower == 0xB8 ? 0xE5 : lower;  // ё as е
    }
    return fold;
}();

constexpr uint32_t kSalts[8] = {0x47B6137Bu, 0x44974D91u, 0x8824AD5Bu, 0xA2B7289Du,
                                0x705495C7u, 0x2DF1424Bu, 0x9EFC4947u, 0x5C6BFB31u};

// Multiplying carries changes only towards the high bits; the shift brings them back down for the
// next round.
uint64_t mix(uint64_t h, uint64_t chunk) {
    h = (h ^ chunk) * 0x9E3779B97F4A7C15ull;
    return h ^ (h >> 32);
}

}  // namespace

uint64_t game_word_hash(std::string_view word) {
    const auto* p = reinterpret_cast<const unsigned char*>(word.data());
    const size_t n = word.size();
    // Starting from the length keeps a word apart from the same word followed by zero bytes, since
    // the last chunk is padded with zeros.
    uint64_t h = n;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t chunk = 0;
        for (size_t k = 0; k < 8; ++k) chunk |= uint64_t{kFold[p[i + k]]} << (8 * k);
        h = mix(h, chunk);
    }
    if (i < n) {
        uint64_t chunk = 0;
        for (size_t k = 0; i + k < n; ++k) chunk |= uint64_t{kFold[p[i + k]]} << (8 * k);
        h = mix(h, chunk);
    }
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 33;
    return h;
}

GameWords::GameWords(const unsigned char* blocks, uint32_t block_count)
    : blocks_(blocks), block_count_(block_count) {
    // With no block, may_hold() would still compute block 0 and read it.
    LITOMER_CHECK(block_count > 0, "GameWords: no block");
}

bool GameWords::may_hold(std::string_view word) const {
    const uint64_t h = game_word_hash(word);
    // Scales the high half to 0 .. block_count_ - 1 without a division: of 10 blocks, a high half
    // of 0x80000000 picks block 5.
    const uint64_t block = ((h >> 32) * block_count_) >> 32;
    const unsigned char* b = blocks_ + kBlockBytes * block;
    const auto low = static_cast<uint32_t>(h);
    // All eight words read and tested at once: an early way out would be
    // mispredicted about as often as taken.
    uint32_t missing = 0;
    for (int i = 0; i < 8; ++i) {
        uint32_t w;
        std::memcpy(&w, b + 4 * i, 4);
        // The product wraps to 32 bits and its top five bits give a bit number from 0 to 31.
        missing |= ~w & (1u << ((low * kSalts[i]) >> 27));
    }
    return missing == 0;
}

}  // namespace litomer::grammar
