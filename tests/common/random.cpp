/*
 * Checks the generator's ranges, spread and repeatability, and that drawing in bulk equals drawing
 * singly. Fixed seeds make each run draw the same numbers, so the statistical test cannot fail by
 * chance from one run to the next.
 */
#include "common/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

using namespace zk;

TEST(Random, BelowStaysInRangeAndGivesZeroForEmptyRanges) {
    TRandom r;
    r.Seed(42);
    for (int32_t n : {INT_MIN, -5, -1, 0, 1}) EXPECT_EQ(r.Below(n), 0) << n;
    for (int32_t n : {2, 3, 7, 10, 100, 1000000007, INT_MAX}) {
        for (int i = 0; i < 2000; ++i) {
            const int32_t v = r.Below(n);
            ASSERT_GE(v, 0);
            ASSERT_LT(v, n);
        }
    }
}

TEST(Random, SmallRangesAreUniform) {
    TRandom r;
    r.Seed(7);
    for (int32_t n : {2, 3, 10}) {
        const int draws = 200000;
        std::vector<int> hits(static_cast<size_t>(n));
        for (int i = 0; i < draws; ++i) ++hits[static_cast<size_t>(r.Below(n))];
        const double expected = static_cast<double>(draws) / n;
        // For n = 3 about 66667 hits are expected per value, and a deviation of up to 2000 passes.
        for (int h : hits) EXPECT_NEAR(h, expected, expected * 0.03) << "n = " << n;
    }
}

TEST(Random, SameSeedSameSequence) {
    TRandom a, b;
    a.Seed(123);
    b.Seed(123);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(a.Below(2), b.Below(2));
        EXPECT_EQ(a.Below(50), b.Below(50));
    }
}

// Many draws at once are the draws one at a time, however they fall on the
// 64-bit words the one-bit draws are cut from, mixed with single draws.
TEST(Random, ManyDrawsAreTheSingleDraws) {
    struct Case {
        int32_t n;
        std::vector<int32_t> counts; // a negative count: that many single draws
    };
    // In the first row 1 + 63 draws use up one 64-bit word exactly, 64 take the next, and 65 end
    // one bit into a fourth, so the draws that follow start inside a word.
    const Case cases[] = {
        {2, {1, 63, 64, 65, -1, 128, 0, 300}},
        {2, {-3, 61, -64, 64, 1, 129}},
        {2, {256, -7, 256, 5}},
        {10, {5, -3, 70}},
        {0, {3}},
        {-4, {3}},
        {1, {3}},
        {INT_MAX, {-2, 40}},
    };
    for (const Case& c : cases) {
        TRandom many, single;
        many.Seed(99);
        single.Seed(99);
        for (int32_t count : c.counts) {
            if (count < 0) {
                for (int32_t i = 0; i < -count; ++i) ASSERT_EQ(many.Below(c.n), single.Below(c.n));
                continue;
            }
            // The extra last slot keeps its -1 unless BelowMany writes too far; no draw is
            // negative, so the mark cannot be mistaken for one.
            std::vector<int32_t> got(static_cast<size_t>(count) + 1, -1);
            many.BelowMany(c.n, got.data(), count);
            for (int32_t i = 0; i < count; ++i)
                ASSERT_EQ(got[static_cast<size_t>(i)], single.Below(c.n)) << "n " << c.n << " draw " << i;
            EXPECT_EQ(got.back(), -1) << "written past the count";
        }
        // Equal next words show that both generators have advanced equally far, also for ranges
        // such as 0 or 1 where the values alone show nothing.
        EXPECT_EQ(many.Next64(), single.Next64()) << "n " << c.n;
    }
}
