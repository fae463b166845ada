#pragma once
#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

namespace zk {

// Colours as 0xRRGGBB.
using TColor = uint32_t;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clRed = 0xFF0000;
constexpr TColor clBlue = 0x0000FF;
constexpr TColor clGreen = 0x008000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clBlack = 0x000000;

// The playing field's drawing surface. Every paint is clipped to
// 0 <= x < FieldWidth(), 0 <= y < FieldHeight().
class TFieldView {
public:
    virtual ~TFieldView() = default;
    // One filled square; the cell size is read from the shared settings at
    // every call. In cells, (x, y) is a column and a row and the inset
    // shrinks (or, negative, grows) the square on all sides; in pixels,
    // (x, y) is the top-left corner.
    virtual void DrawCube(int32_t x, int32_t y, TColor colour, bool inCells, int32_t inset) = 0;
    // Cell squares of inset 0 over a block of cells, each in one of two
    // colours by its pick: the same as DrawCube(x + c, y + r, colours[picks[k]
    // != 0], true, 0) with k = c * rows + r, for c = 0 .. columns - 1 and,
    // within each, r = 0 .. rows - 1 in turn. Cells past the 32-bit range are
    // left out.
    virtual void DrawCubeBlock(int32_t x, int32_t y, int32_t columns, int32_t rows, const int32_t* picks,
                               const TColor (&colours)[2]) {
        const int64_t right = std::min<int64_t>(int64_t{x} + columns, int64_t{INT32_MAX} + 1);
        const int64_t bottom = std::min<int64_t>(int64_t{y} + rows, int64_t{INT32_MAX} + 1);
        for (int64_t column = x; column < right; ++column)
            for (int64_t row = y; row < bottom; ++row)
                DrawCube(static_cast<int32_t>(column), static_cast<int32_t>(row),
                         colours[picks[(column - x) * rows + (row - y)] != 0], true, 0);
    }
    // One line of opaque text (Windows-1251) with its top-left corner at (x, y);
    // size in points at 96 dots per inch.
    virtual void WriteText(int32_t x, int32_t y, const std::string& text, TColor fontColour,
                           TColor backColour, int32_t size) = 0;
    // The whole field in FieldColour(), done before the call returns.
    virtual void ClearField() = 0;
    virtual int32_t FieldWidth() const = 0;
    virtual int32_t FieldHeight() const = 0;
    virtual TColor FieldColour() const = 0;
};

} // namespace zk
