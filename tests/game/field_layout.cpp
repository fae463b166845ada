#include <gtest/gtest.h>

#include <climits>

#include "game/Layout.h"

using namespace zk;

namespace {

struct Case {
    int32_t delta, dlinax, dlinay;
    int64_t w, h, linesLeft, clientW, clientH;          // the arithmetic as it stands
    int32_t appliedW, appliedH, appliedLines, appliedClientW, appliedClientH;
};

TEST(FieldLayout, ExactArithmeticAndTheBoundedFieldTheWindowApplies) {
    const int64_t big = static_cast<int64_t>(INT_MAX) * INT_MAX;
    const int64_t huge = static_cast<int64_t>(INT_MIN) * INT_MIN;  // 2^62
    const int64_t tall = static_cast<int64_t>(INT_MIN) * INT_MAX;  // negative
    const Case cases[] = {
        {10, 50, 45, 500, 450, 504, 800, 450, 500, 450, 504, 800, 450},
        {5, 10, 10, 50, 50, 54, 550, 120, 50, 50, 54, 550, 120},
        {30, 100, 100, 3000, 3000, 3004, 3300, 3000, 3000, 3000, 3004, 3300, 3000},
        {0, 50, 45, 0, 0, 4, 550, 120, 0, 0, 4, 550, 120},
        {10, -5, 45, -50, 450, -46, 550, 450, 0, 450, 4, 550, 450},
        {-10, 50, 45, -500, -450, -496, 550, 120, 0, 0, 4, 550, 120},
        {1, MaxFieldSide + 1, 12, MaxFieldSide + 1, 12, MaxFieldSide + 5, MaxFieldSide + 301, 120,
         MaxFieldSide, 12, MaxFieldSide + 4, MaxFieldSide + 300, 120},
        {INT_MAX, INT_MAX, INT_MAX, big, big, big + 4, big + 300, big, MaxFieldSide, MaxFieldSide,
         MaxFieldSide + 4, MaxFieldSide + 300, MaxFieldSide},
        {INT_MIN, INT_MIN, INT_MAX, huge, tall, huge + 4, huge + 300, 120, MaxFieldSide, 0, MaxFieldSide + 4,
         MaxFieldSide + 300, 120},
    };
    for (const Case& c : cases) {
        const TFieldLayout l = LayoutField(c.delta, c.dlinax, c.dlinay);
        SCOPED_TRACE(::testing::Message() << c.delta << " " << c.dlinax << " " << c.dlinay);
        EXPECT_EQ(std::make_tuple(l.Exact.FieldLeft, l.Exact.FieldTop, l.Exact.FieldWidth, l.Exact.FieldHeight,
                                  l.Exact.LinesLeft, l.Exact.ClientWidth, l.Exact.ClientHeight),
                  std::make_tuple(int64_t{0}, int64_t{0}, c.w, c.h, c.linesLeft, c.clientW, c.clientH));
        EXPECT_EQ(std::make_tuple(l.Applied.FieldLeft, l.Applied.FieldTop, l.Applied.FieldWidth,
                                  l.Applied.FieldHeight, l.Applied.LinesLeft, l.Applied.ClientWidth,
                                  l.Applied.ClientHeight),
                  std::make_tuple(0, 0, c.appliedW, c.appliedH, c.appliedLines, c.appliedClientW, c.appliedClientH));
    }
}

} // namespace
