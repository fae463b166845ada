/*
 * Copies a painted field into one tightly packed vector of 0xRRGGBB values, row by row, so that
 * pictures compare equal whatever padding the field's rows carry.
 */
#pragma once
// The field's pixels as the game painted them, for both drivers.
#include <cstdint>
#include <vector>

#include "common/Rect.h"
#include "game/PixelField.h"

namespace zk::test {

inline std::vector<uint32_t> FieldPixels(TPixelField& field, TSize& size) {
    size = {field.Width(), field.Height()};
    std::vector<uint32_t> out;
    const uint32_t* data = field.Data();
    if (data == nullptr) {
        size = {0, 0};
        return out;
    }
    // The stride counts pixels, not bytes: a line of 40 bytes steps 10 entries.
    const std::ptrdiff_t stride = field.BytesPerLine() / static_cast<std::ptrdiff_t>(sizeof(uint32_t));
    out.reserve(static_cast<size_t>(size.Width) * static_cast<size_t>(size.Height));
    for (int y = 0; y < size.Height; ++y)
        for (int x = 0; x < size.Width; ++x) out.push_back(data[y * stride + x] & 0xFFFFFFu);
    return out;
}

} // namespace zk::test
