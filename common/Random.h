#pragma once
#include <cstdint>

namespace zk {

// The program's one pseudo-random generator (xoshiro256**). It is seeded once
// at start-up; the game's cells, the noise and the waits of the file routines
// all draw from it.
class TRandom {
public:
    TRandom();
    void Seed(uint64_t seed);
    uint64_t Next64();
    // Uniform integer in 0..n-1; 0 for n <= 1. Draws for n == 2 take one bit
    // of a 64-bit draw at a time, which keeps the noise frames cheap.
    int32_t Below(int32_t n);

private:
    uint64_t s_[4];
    uint64_t bits_ = 0;
    int bitCount_ = 0;
};

TRandom& ProgramRandom();

} // namespace zk
