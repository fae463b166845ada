#pragma once
#include <cstdint>

#include "common/Rect.h"

namespace zk {

// The scale of a display as dots per inch, 96 being the size the windows'
// plans are given in (logical pixels). Lengths, places and rectangles are
// turned into device pixels with one rounding for every window; a pointer's
// device position is turned back into the logical pixel it lies in, the
// same pixel that the field shows there.
struct TDisplayScale {
    static constexpr int kLogicalDpi = 96;
    int Dpi = kLogicalDpi;

    // A length or an edge's place, rounded half away from zero, so that
    // abutting rectangles stay abutting.
    constexpr int ToDevice(int logical) const {
        const int64_t n = int64_t{logical} * Dots();
        return static_cast<int>(n >= 0 ? (n + kLogicalDpi / 2) / kLogicalDpi
                                       : -((-n + kLogicalDpi / 2) / kLogicalDpi));
    }
    constexpr TSize ToDevice(TSize s) const { return {ToDevice(s.Width), ToDevice(s.Height)}; }
    // A rectangle by its edges.
    constexpr TRect ToDevice(TRect r) const {
        const int left = ToDevice(r.Left), top = ToDevice(r.Top);
        return {left, top, ToDevice(r.Left + r.Width) - left, ToDevice(r.Top + r.Height) - top};
    }

    // The logical pixel that device pixel `device` shows: 96 / dpi of it,
    // rounded down (towards minus infinity).
    constexpr int ToLogical(int device) const {
        const int64_t n = int64_t{device} * kLogicalDpi;
        const int64_t d = Dots();
        return static_cast<int>(n >= 0 ? n / d : -((-n + d - 1) / d));
    }
    // The first device pixel that shows logical pixel `logical`, the place
    // where a pointer over it is seen again as `logical`.
    constexpr int FirstDevicePixel(int logical) const {
        const int64_t n = int64_t{logical} * Dots();
        return static_cast<int>(n >= 0 ? (n + kLogicalDpi - 1) / kLogicalDpi : -(-n / kLogicalDpi));
    }

    constexpr bool Unscaled() const { return Dots() == kLogicalDpi; }
    bool operator==(const TDisplayScale&) const = default;

private:
    // A display reporting no scale, or nonsense, counts as 96.
    constexpr int Dots() const { return Dpi > 0 ? Dpi : kLogicalDpi; }
};

} // namespace zk
