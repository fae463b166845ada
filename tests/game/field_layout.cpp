/*
 * Checks the sizes of the field and its window against a table of worked cases. A case holds the
 * cell size, the two cell counts, the expected exact results in 64 bits, the expected results
 * after cutting to the bounds, and the bounds. The loop lays out one case at a time and compares
 * both halves of the answer. Exact values may be negative or huge, while the applied field is
 * never narrower or lower than zero.
 */
#include <gtest/gtest.h>

#include <climits>

#include "game/Layout.h"

using namespace zk;

namespace {

// The exact numbers follow from w = delta * dlinax and h = delta * dlinay: linesLeft is w + 4,
// clientW is w + 300 but at least 550, clientH is h but at least 120. So 5, 10, 10 gives 50 by 50,
// 54, and a client area of 550 by 120.
struct Case {
    int32_t delta, dlinax, dlinay;
    int64_t w, h, linesLeft, clientW, clientH;          // the arithmetic as it stands
    int32_t appliedW, appliedH, appliedLines, appliedClientW, appliedClientH;
    TClientBounds bounds = {};
};

TEST(FieldLayout, ExactArithmeticAndTheBoundedFieldTheWindowApplies) {
    const int64_t big = static_cast<int64_t>(INT_MAX) * INT_MAX;
    const int64_t huge = static_cast<int64_t>(INT_MIN) * INT_MIN;  // 2^62
    const int64_t tall = static_cast<int64_t>(INT_MIN) * INT_MAX;  // negative
    const TClientBounds x11{32767, 32767 - 20}; // a window with a menu bar 20 pixels high
    // The widest client area whose least height (120) stays within the
    // client-area bound.
    const int32_t widest = static_cast<int32_t>(MaxClientPixels / 120);
    // The width is cut first and the height then takes what area is left. With x11 the widest
    // field is 32767 - 300 = 32467. A field of 4097 by 4097 keeps its width and loses two rows.
    const Case cases[] = {
        {10, 50, 45, 500, 450, 504, 800, 450, 500, 450, 504, 800, 450},
        {5, 10, 10, 50, 50, 54, 550, 120, 50, 50, 54, 550, 120},
        {30, 100, 100, 3000, 3000, 3004, 3300, 3000, 3000, 3000, 3004, 3300, 3000},
        {0, 50, 45, 0, 0, 4, 550, 120, 0, 0, 4, 550, 120},
        {10, -5, 45, -50, 450, -46, 550, 450, 0, 450, 4, 550, 450},
        {-10, 50, 45, -500, -450, -496, 550, 120, 0, 0, 4, 550, 120},
        // Larger than the dialog's limits, within the bounds: exact.
        {10, 500, 45, 5000, 450, 5004, 5300, 450, 5000, 450, 5004, 5300, 450, x11},
        {1, 4097, 4095, 4097, 4095, 4101, 4397, 4095, 4097, 4095, 4101, 4397, 4095},
        {1, 32467, 516, 32467, 516, 32471, 32767, 516, 32467, 516, 32471, 32767, 516, x11},
        {1, 512, 32747, 512, 32747, 516, 812, 32747, 512, 32747, 516, 812, 32747, x11},
        // Beyond a bound: the window system's side, then the picture's
        // area, cut at the bottom.
        {1, 32468, 10, 32468, 10, 32472, 32768, 120, 32467, 10, 32471, 32767, 120, x11},
        {1, 4097, 4097, 4097, 4097, 4101, 4397, 4097, 4097, 4095, 4101, 4397, 4095},
        {INT_MAX, INT_MAX, INT_MAX, big, big, big + 4, big + 300, big, 32467, 516, 32471, 32767, 516, x11},
        // Where no window system bounds a side: the client area's bound.
        {INT_MAX, INT_MAX, INT_MAX, big, big, big + 4, big + 300, big, widest - 300, 1, widest - 296, widest, 120},
        {1, 1, 1 << 24, 1, 1 << 24, 5, 550, 1 << 24, 1, static_cast<int32_t>(MaxClientPixels / 550), 5, 550,
         static_cast<int32_t>(MaxClientPixels / 550)},
        {INT_MIN, INT_MIN, INT_MAX, huge, tall, huge + 4, huge + 300, 120, widest - 300, 0, widest - 296, widest,
         120},
    };
    for (const Case& c : cases) {
        const TFieldLayout l = LayoutField(c.delta, c.dlinax, c.dlinay, c.bounds);
        SCOPED_TRACE(::testing::Message() << c.delta << " " << c.dlinax << " " << c.dlinay);
        // Left and top are zero in all cases, even where the width or height is negative.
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
