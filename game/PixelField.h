#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/FieldView.h"
#include "settings/Settings.h"

namespace zk {

// A rectangle of field pixels, left <= x < right, top <= y < bottom.
struct TFieldRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
    bool Empty() const { return Right <= Left || Bottom <= Top; }
    // The smallest rectangle holding both; an empty one adds nothing.
    void Unite(const TFieldRect& other);
    bool operator==(const TFieldRect&) const = default;
};

class TPixelField;

// Text cannot be rendered without a font engine; the window supplies one
// that paints into the field's pixels (Data(), Width(), Height(),
// BytesPerLine()).
class TFieldTextRenderer {
public:
    virtual ~TFieldTextRenderer() = default;
    // Writes one line of opaque text with its top-left corner at (x, y),
    // clipped to the field, and returns the rectangle it may have touched.
    virtual TFieldRect RenderText(TPixelField& field, int32_t x, int32_t y, const std::string& text,
                                  TColor fontColour, TColor backColour, int32_t size) = 0;
};

// The field view on an in-memory picture of 32-bit pixels, each
// 0xFF000000 | 0xRRGGBB, rows top to bottom with no padding, so that a
// QImage::Format_RGB32 can wrap the buffer without copying it.
//
// Painting may be deferred: cell squares with inset 0 (cubes, their erasure,
// noise frames) are recorded and painted row by row at Flush(). After
// Flush() the pixels are exactly what the calls, in their order, would have
// painted. Every other operation reaches the picture through one accessor
// that flushes first, so none can paint or read past the recorded cells; a
// window that reads the buffer directly calls Flush() at the end of every
// event handler and then repaints TakeDirty().
class TPixelField : public TFieldView {
public:
    TPixelField() = default;
    explicit TPixelField(TFieldTextRenderer* renderer) : renderer_(renderer) {}

    // New size, bounded as BoundedField bounds it; the picture becomes white
    // and wholly dirty. The buffer may move: wrap Data() again afterwards.
    void Resize(int32_t width, int32_t height);
    void SetTextRenderer(TFieldTextRenderer* renderer) { renderer_ = renderer; }

    // Paints everything recorded so far.
    void Flush();
    // The part painted since the last call (flushed first), and forget it.
    TFieldRect TakeDirty();

    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    std::ptrdiff_t BytesPerLine() const { return static_cast<std::ptrdiff_t>(width_) * 4; }
    // The buffer, flushed first; null while the field is empty.
    uint32_t* Data();
    // One pixel's colour as 0xRRGGBB (flushed first); (x, y) must lie in the field.
    TColor PixelAt(int32_t x, int32_t y);

    // TFieldView. DrawCube paints nothing when the square's side
    // d - 2 * inset is 0 or less (a delta of 0 or less, or an inset of half
    // the cell or more): the square X1 <= x < X2 holds no pixel then.
    void DrawCube(int32_t x, int32_t y, TColor colour, bool inCells, int32_t inset) override;
    // Without a renderer nothing is written.
    void WriteText(int32_t x, int32_t y, const std::string& text, TColor fontColour,
                   TColor backColour, int32_t size) override;
    void ClearField() override;
    int32_t FieldWidth() const override { return width_; }
    int32_t FieldHeight() const override { return height_; }
    TColor FieldColour() const override { return clWhite; }

private:
    void FillRect(int64_t x1, int64_t y1, int64_t x2, int64_t y2, TColor colour);
    void DrawCubeSlow(int32_t x, int32_t y, TColor colour, bool inCells, int32_t inset, int32_t delta);
    void RecordCell(int32_t x, int32_t y, TColor colour, int32_t delta);
    void SetCellSize(int32_t delta);
    uint8_t AddColour(uint32_t pixel);
    template <int Wide>
    TFieldRect PaintRecorded();
    void DropRecorded();

    // The picture: its pixels and the part painted since TakeDirty.
    struct TPicture {
        std::vector<uint32_t> pixels;
        TFieldRect dirty;
    };
    // The picture with the recorded cells painted: the way to it for every
    // operation. Only painting the cells (Flush) uses picture_ itself.
    TPicture& Picture() {
        if (anyRecorded_) Flush();
        return picture_;
    }

    const TGameSettings& settings_ = GameSettings();
    TFieldTextRenderer* renderer_ = nullptr;
    int32_t width_ = 0;
    int32_t height_ = 0;
    TPicture picture_;

    // Recorded cell squares: one palette index per cell of the grid that
    // covers the field at cell size cellSize_ (0 = nothing recorded), and the
    // rows of cells that hold any.
    int32_t cellSize_ = 0;
    int32_t gridCols_ = 0;
    int32_t gridRows_ = 0;
    std::vector<uint8_t> grid_;
    std::vector<uint32_t> palette_; // pixel values; index i + 1 in the grid
    // Palette indices of recently used colours by a hash of the pixel, so
    // that a random mix of colours costs no mispredicted branch (0 = unused).
    uint32_t cachePixel_[16] = {};
    uint8_t cacheIndex_[16] = {};
    std::vector<uint32_t> patterns_;  // a run of pixels of each palette colour
    std::vector<uint8_t> rowUsed_;
    bool anyRecorded_ = false;
};

} // namespace zk
