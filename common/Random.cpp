/*
 * Produces 64-bit words from a four-word state and cuts them into bounded integers. Seed fills the
 * state through SplitMix, and Next64 advances it. Draws for n == 2 use up a stored word bit by
 * bit, shared between single and bulk calls, while larger ranges take a fresh word per try.
 */
#include "common/Random.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace zk {

namespace {
// Advances the caller's x, so successive calls give different words; Seed thus cannot leave the
// state all zero, where xoshiro would stay stuck.
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
// k must be 1 to 63, as a shift by 64 is undefined.
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

// The four one-bit draws that four bits give, lowest bit first: one copy of
// 16 bytes for four draws.
struct TFourDraws {
    int32_t draw[4];
};
constexpr std::array<TFourDraws, 16> FourDraws() {
    std::array<TFourDraws, 16> table{};
    // Entry 6 (binary 0110) holds 0, 1, 1, 0.
    for (int32_t bits = 0; bits < 16; ++bits)
        for (int32_t k = 0; k < 4; ++k) table[static_cast<size_t>(bits)].draw[k] = (bits >> k) & 1;
    return table;
}
constexpr std::array<TFourDraws, 16> kFourDraws = FourDraws();
} // namespace

TRandom::TRandom() { Seed(0); }

void TRandom::Seed(uint64_t seed) {
    for (auto& w : s_) w = SplitMix(seed);
    // Dropping leftover bits makes the sequence depend on the seed alone.
    bits_ = 0;
    bitCount_ = 0;
}

uint64_t TRandom::Next64() {
    const uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    const uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
}

void TRandom::BelowMany(int32_t n, int32_t* out, int32_t count) {
    if (count <= 0) return;
    if (n != 2) {
        for (int32_t i = 0; i < count; ++i) out[i] = Below(n);
        return;
    }
    int32_t i = 0;
    while (i < count) {
        if (bitCount_ == 0) {
            bits_ = Next64();
            bitCount_ = 64;
        }
        // The bits left in the word, lowest first, as Bit() takes them.
        const int32_t take = std::min(bitCount_, count - i);
        const uint64_t word = bits_;
        int32_t k = 0;
        for (; k + 4 <= take; k += 4) std::memcpy(out + i + k, kFourDraws[(word >> k) & 15u].draw, sizeof(TFourDraws));
        for (; k < take; ++k) out[i + k] = static_cast<int32_t>((word >> k) & 1u);
        // Shifting by 64 is undefined, so a fully used word is set to 0 instead.
        bits_ = take == 64 ? 0 : word >> take;
        bitCount_ -= take;
        i += take;
    }
}

int32_t TRandom::BelowLarge(int32_t n) {
    // Lemire's multiply-and-reject: unbiased for every n.
    const uint64_t range = static_cast<uint64_t>(n);
    uint64_t m = (Next64() >> 32) * range;
    uint32_t low = static_cast<uint32_t>(m);
    if (low < range) {
        // This equals 2^32 mod range, 4 for n = 6. It is below range, so the division is needed
        // only when low is too.
        const uint32_t threshold = static_cast<uint32_t>((0x100000000ull - range) % range);
        while (low < threshold) {
            m = (Next64() >> 32) * range;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<int32_t>(m >> 32);
}

} // namespace zk
