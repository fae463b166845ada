#pragma once
#include <cstdint>
#include <limits>

namespace zk {

// Settings from a hand-edited file, or left behind by the parameters
// dialog's conversion error, can ask for a field of any size (even a
// negative one). What the window applies is bounded by memory, not by a
// side: the field's picture holds at most MaxFieldPixels pixels (16 Mi, 64
// MiB of 32-bit pixels), and the window's client area, which the toolkit
// keeps a copy of, at most MaxClientPixels. A side is bounded only where the
// window system bounds a window's side (TClientBounds). Every field within
// these bounds is laid out exactly; beyond them it is cut off at the right
// and at the bottom.
constexpr int64_t MaxFieldPixels = int64_t{1} << 24;
constexpr int64_t MaxClientPixels = int64_t{1} << 25;

// The largest client area the window system allows the game window, in
// pixels a side.
struct TClientBounds {
    int32_t Width = std::numeric_limits<int32_t>::max();
    int32_t Height = std::numeric_limits<int32_t>::max();
};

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
    // What the window applies: the same arithmetic on the field bounded as
    // above. Equal to Exact for every field within the bounds.
    TLayoutBoxes<int32_t> Applied;
};

TFieldLayout LayoutField(int32_t delta, int32_t dlinax, int32_t dlinay, TClientBounds bounds = {});

// A field of that size bounded to 0.. a side and to MaxFieldPixels: the
// height gives way, keeping as many whole rows of the width as fit.
struct TFieldSize {
    int32_t Width = 0;
    int32_t Height = 0;
};
TFieldSize BoundedField(int64_t width, int64_t height);

} // namespace zk
