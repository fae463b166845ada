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

// Where a field's pixels live when they are not the field's own: memory of
// Width() x Height() pixels whose rows lie Stride pixels apart (a window's
// own image of what it shows, say). The field asks before every paint and
// read, so that memory that has moved or gone is never touched.
struct TPixelPlace {
    uint32_t* Pixels = nullptr;
    std::ptrdiff_t Stride = 0;
    // Changes whenever the memory is another, even at the same address.
    uint64_t Identity = 0;
    bool operator==(const TPixelPlace&) const = default;
};

class TPixelPlacer {
public:
    virtual ~TPixelPlacer() = default;
    // The place for the field's pixels now; Pixels null for the field's own.
    virtual TPixelPlace Place() = 0;
};

// The field view on a picture of 32-bit pixels, each 0xFF000000 | 0xRRGGBB,
// rows top to bottom, so that a QImage::Format_RGB32 can wrap the buffer
// without copying it. The pixels are the field's own (rows with no
// padding), or lie where a placer puts them: then the field paints straight
// into that memory, the picture so far moved there first.
//
// Only what changes is painted: a cell square in the colour the cell already
// shows from an earlier cell square paints nothing.
//
class TPixelField : public TFieldView {
public:
    // The cell size is the settings' delta, read at every drawing.
    explicit TPixelField(const TGameSettings& settings, TFieldTextRenderer* renderer = nullptr)
        : settings_(settings), renderer_(renderer) {}
    TPixelField(const TPixelField&) = delete;
    TPixelField& operator=(const TPixelField&) = delete;

    // New size, bounded as BoundedField bounds it; the picture becomes white
    // and wholly dirty. The buffer may move: wrap Data() again afterwards.
    void Resize(int32_t width, int32_t height);
    void SetTextRenderer(TFieldTextRenderer* renderer) { renderer_ = renderer; }
    // Who says where the pixels live (null: always the field's own). When
    // the place changes to other memory, the picture is moved there if the
    // old place is the field's own; memory that went away took the picture
    // with it, and the field becomes white and wholly dirty, as a window
    // system's repaint leaves it.
    void SetPlacer(TPixelPlacer* placer) { placer_ = placer; }

    // Paints everything recorded so far.
    void Flush();
    // The part painted since the last call (flushed first), and forget it.
    TFieldRect TakeDirty();

    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    // The pixels lie where the placer put them, not in the field's own buffer.
    bool PaintsStraight() const { return picture_.place.Pixels != nullptr; }
    // The size of the field's own buffer: none while its pixels lie where
    // the placer put them, or while the picture is a new white one.
    size_t OwnBytes() const { return picture_.own.capacity() * sizeof(uint32_t); }
    // Bytes from one row of Data() to the next.
    std::ptrdiff_t BytesPerLine();
    // The first row, flushed first; null while the field is empty.
    uint32_t* Data();
    // One pixel's colour as 0xRRGGBB (flushed first); (x, y) must lie in the field.
    TColor PixelAt(int32_t x, int32_t y);

    // TFieldView. DrawCube paints nothing when the square's side
    // d - 2 * inset is 0 or less (a delta of 0 or less, or an inset of half
    // the cell or more): the square X1 <= x < X2 holds no pixel then.
    void DrawCube(int32_t x, int32_t y, TColor colour, bool inCells, int32_t inset) override;
    void DrawCubeBlock(int32_t x, int32_t y, int32_t columns, int32_t rows, const int32_t* picks,
                       const TColor (&colours)[2]) override;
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
    uint8_t ColourIndex(uint32_t pixel);
    uint8_t CachedIndex(uint32_t pixel);
    template <int Wide>
    TFieldRect PaintRecorded();
    void DropRecorded();

    // The picture: where its pixels are, the field's own buffer, and the
    // part painted since TakeDirty.
    struct TPicture {
        uint32_t* pixels = nullptr;
        size_t stride = 0;
        std::vector<uint32_t> own;
        TPixelPlace place; // Pixels null while the pixels are own
        TFieldRect dirty;
    };
    // The picture in its current place with the recorded cells painted: the
    // way to it for every operation. Only painting the cells (Flush) uses
    // picture_ itself, after placing it.
    TPicture& Picture() {
        Place();
        if (anyRecorded_) Flush();
        return picture_;
    }
    void Place();
    void UseOwnPixels();
    // The picture white and wholly dirty, every cell known to show white.
    void Whiten();
    // Cells whose colour is known no longer are, within a rectangle of pixels.
    void ForgetShown(const TFieldRect& r);

    const TGameSettings& settings_;
    TFieldTextRenderer* renderer_ = nullptr;
    TPixelPlacer* placer_ = nullptr;
    int32_t width_ = 0;
    int32_t height_ = 0;
    TPicture picture_;

    // The colours of cell squares, numbered from 1 in the order they came
    // (white always 1), for both the cells recorded and the cells shown, so
    // that whether a cell changes is one comparison of bytes; and a run of
    // pixels of each.
    std::vector<uint32_t> colours_{0xFFFFFFFFu};
    std::vector<uint32_t> patterns_;
    // The numbers of recently used colours by a hash of the pixel, so that a
    // random mix of colours costs no mispredicted branch (0 = unused).
    uint32_t cachePixel_[16] = {};
    uint8_t cacheIndex_[16] = {};

    // Recorded cell squares: the colour's number for each cell of the grid
    // that covers the field at cell size cellSize_ (0 = nothing recorded),
    // and the rows of cells that hold any.
    int32_t cellSize_ = 0;
    int32_t gridCols_ = 0;
    int32_t gridRows_ = 0;
    std::vector<uint8_t> grid_;
    std::vector<uint8_t> rowUsed_;
    bool anyRecorded_ = false;
    // What each cell of the grid shows from the last cell square painted on
    // it: the colour's number, 0 when not known.
    std::vector<uint8_t> shown_;
    bool allWhite_ = true; // nothing painted since the field was last white
    // The picture is white and has no memory yet (no place, no own buffer).
    bool unplaced_ = false;
    // Texts the picture shows as they were written, nothing painted over
    // them since: writing one again would change no pixel. The welcome
    // screen writes its two texts ten times a second.
    struct TShownText {
        int32_t X, Y;
        std::string Text;
        TColor FontColour, BackColour;
        int32_t Size;
        TFieldRect Box;
        bool Same(int32_t x, int32_t y, const std::string& text, TColor font, TColor back, int32_t size) const {
            return X == x && Y == y && FontColour == font && BackColour == back && Size == size && Text == text;
        }
    };
    std::vector<TShownText> textsShown_;
    // The texts shown that a paint of the rectangle touches are shown no more.
    void ForgetTexts(const TFieldRect& r);
};

} // namespace zk
