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
