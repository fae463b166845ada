#pragma once
#include <cstdint>

namespace zk {

// The largest field the window and the in-memory field accept, in pixels a
// side. Settings from a hand-edited file can ask for any size (even a
// negative one); the field is bounded to 0..MaxFieldSide a side so that the
// picture's memory stays bounded. The parameters dialog allows at most
// 3000 x 3000, which is always laid out exactly.
constexpr int32_t MaxFieldSide = 4096;

template <typename T>
struct TLayoutBoxes {
    T FieldLeft = 0;    // the field control's bounds
    T FieldTop = 0;
    T FieldWidth = 0;
    T FieldHeight = 0;
    T LinesLeft = 0;    // left edge of the status and key-help lines
    T ClientWidth = 0;  // the window's client area
    T ClientHeight = 0;
};

struct TFieldLayout {
    // The layout arithmetic as it stands, in 64 bits: W = dlinax * delta,
    // H = dlinay * delta, lines at W + 4, client max(250, W) + 300 by
    // max(120, H).
    TLayoutBoxes<int64_t> Exact;
    // What the window applies: the same arithmetic on the field bounded to
    // 0..MaxFieldSide a side. Equal to Exact for every field within those
    // bounds.
    TLayoutBoxes<int32_t> Applied;
};

TFieldLayout LayoutField(int32_t delta, int32_t dlinax, int32_t dlinay);

} // namespace zk
