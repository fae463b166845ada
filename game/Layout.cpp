#include "game/Layout.h"

#include <algorithm>

namespace zk {

namespace {

constexpr int64_t kLinesWidth = 300;  // the client area right of the field
constexpr int64_t kMinFieldBoxWidth = 250;
constexpr int64_t kMinClientHeight = 120;

template <typename T>
TLayoutBoxes<T> Boxes(int64_t w, int64_t h) {
    TLayoutBoxes<T> b;
    b.FieldWidth = static_cast<T>(w);
    b.FieldHeight = static_cast<T>(h);
    b.LinesLeft = static_cast<T>(w + 4);
    b.ClientWidth = static_cast<T>(std::max(kMinFieldBoxWidth, w) + kLinesWidth);
    b.ClientHeight = static_cast<T>(std::max(kMinClientHeight, h));
    return b;
}

} // namespace

TFieldSize BoundedField(int64_t width, int64_t height) {
    const int64_t w = std::clamp<int64_t>(width, 0, MaxFieldPixels);
    int64_t h = std::clamp<int64_t>(height, 0, MaxFieldPixels);
    if (w > 0 && w * h > MaxFieldPixels) h = MaxFieldPixels / w;
    return {static_cast<int32_t>(w), static_cast<int32_t>(h)};
}

TFieldLayout LayoutField(int32_t delta, int32_t dlinax, int32_t dlinay, TClientBounds bounds) {
    // |dlinax * delta| <= 2^62: exact in 64 bits, and so is everything after.
    const int64_t w = static_cast<int64_t>(dlinax) * delta;
    const int64_t h = static_cast<int64_t>(dlinay) * delta;
    TFieldLayout layout;
    layout.Exact = Boxes<int64_t>(w, h);

    // The window system's sides: the client width holds the field and the
    // lines' column.
    int64_t fw = std::clamp<int64_t>(w, 0, std::max<int64_t>(0, bounds.Width - kLinesWidth));
    int64_t fh = std::clamp<int64_t>(h, 0, std::max<int32_t>(0, bounds.Height));
    // The field's picture.
    const TFieldSize field = BoundedField(fw, fh);
    fw = field.Width;
    fh = field.Height;
    // The client area: a field too wide for its least height gives way in
    // width, any other in height.
    if (std::max(kMinFieldBoxWidth, fw) + kLinesWidth > MaxClientPixels / kMinClientHeight)
        fw = MaxClientPixels / kMinClientHeight - kLinesWidth;
    fh = std::min(fh, MaxClientPixels / (std::max(kMinFieldBoxWidth, fw) + kLinesWidth));
    layout.Applied = Boxes<int32_t>(fw, fh);
    return layout;
}

} // namespace zk
