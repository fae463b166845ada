#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "common/Rect.h"

namespace zk {

// What a window draws on its client area, laid out by the core for a
// front-end's painter. Places are in the window's logical pixels; colours
// are 0xRRGGBB; texts are Windows-1251, one line each, drawn in their box,
// centred from top to bottom and cut short with an ellipsis where they do
// not fit.
enum class TTextAlign { Left, Centre, Right };
struct TScreenText {
    TRect Box;
    std::string Text;
    uint32_t Colour = 0;
    int Pixels = 12;
    bool Bold = false;
    TTextAlign Align = TTextAlign::Left;
};
struct TScreenRect {
    TRect Rect;
    uint32_t Colour = 0;
};
// A polyline: its points joined in order by a line this many pixels wide,
// with round ends and joins.
struct TScreenLine {
    std::vector<TPoint> Points;
    uint32_t Colour = 0;
    int Width = 1;
};
// One of the program's pictures by its name ("help", "splash"), drawn to
// fill the rectangle (smoothly scaled where its size is another).
struct TScreenPicture {
    TRect Rect;
    std::string Name;
};

struct TDisplayList {
    // Painted in this order: the rectangles, the pictures, the lines, the
    // texts; each in the order of its list.
    std::vector<TScreenRect> Rects;
    std::vector<TScreenPicture> Pictures;
    std::vector<TScreenLine> Lines;
    std::vector<TScreenText> Texts;
};

} // namespace zk
