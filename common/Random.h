#pragma once
#include <cstdint>

namespace zk {

// Where the game draws its random numbers from: the generator, or a script
// that a test hands in.
class TRandomSource {
public:
    virtual ~TRandomSource() = default;
    // Uniform integer in 0..n-1; 0 for n <= 1.
    virtual int32_t Below(int32_t n) = 0;
    // count draws of Below(n) in turn, into out.
    virtual void BelowMany(int32_t n, int32_t* out, int32_t count) {
        for (int32_t i = 0; i < count; ++i) out[i] = Below(n);
    }
};

// A pseudo-random generator (xoshiro256**). The program makes one at start-up,
// seeds it once and hands it to whatever draws: the game's cells, the noise
// and the waits of the file routines.
class TRandom final : public TRandomSource {
public:
    TRandom();
    void Seed(uint64_t seed);
    uint64_t Next64();
    // Uniform integer in 0..n-1; 0 for n <= 1. Draws for n == 2 take one bit
    // of a 64-bit draw at a time, which keeps the noise frames cheap.
    int32_t Below(int32_t n) override {
        if (n == 2) return Bit();
        return n <= 1 ? 0 : BelowLarge(n);
    }
    // count draws of Below(n) in turn, into out: the same numbers as that
    // many calls, the one-bit draws taken a whole 64-bit word at a time.
    void BelowMany(int32_t n, int32_t* out, int32_t count) override;

private:
    int32_t Bit() {
        if (bitCount_ == 0) {
            bits_ = Next64();
            bitCount_ = 64;
        }
        const int32_t bit = static_cast<int32_t>(bits_ & 1u);
        bits_ >>= 1;
        --bitCount_;
        return bit;
    }
    int32_t BelowLarge(int32_t n);

    uint64_t s_[4];
    uint64_t bits_ = 0;
    int bitCount_ = 0;
};

} // namespace zk
