#include "game/Layout.h"

#include <algorithm>

namespace zk {

namespace {
template <typename T>
TLayoutBoxes<T> Boxes(int64_t w, int64_t h) {
    TLayoutBoxes<T> b;
    b.FieldWidth = static_cast<T>(w);
    b.FieldHeight = static_cast<T>(h);
    b.LinesLeft = static_cast<T>(w + 4);
    b.ClientWidth = static_cast<T>(std::max<int64_t>(250, w) + 300);
    b.ClientHeight = static_cast<T>(std::max<int64_t>(120, h));
    return b;
}
} // namespace

TFieldLayout LayoutField(int32_t delta, int32_t dlinax, int32_t dlinay) {
    // |dlinax * delta| <= 2^62: exact in 64 bits, and so is everything after.
    const int64_t w = static_cast<int64_t>(dlinax) * delta;
    const int64_t h = static_cast<int64_t>(dlinay) * delta;
    TFieldLayout layout;
    layout.Exact = Boxes<int64_t>(w, h);
    // A field of any size the settings can ask for is bounded here, once, for
    // the window and the picture alike.
    layout.Applied = Boxes<int32_t>(std::clamp<int64_t>(w, 0, MaxFieldSide),
                                    std::clamp<int64_t>(h, 0, MaxFieldSide));
    return layout;
}

} // namespace zk
