#include "game/PixelField.h"

#include <algorithm>
#include <cstring>

#include "game/Layout.h"
#include "settings/Settings.h"

namespace zk {

namespace {
constexpr uint32_t PixelOf(TColor c) { return 0xFF000000u | (c & 0xFFFFFFu); }
// Palette indices are bytes, 0 meaning "nothing recorded".
constexpr size_t MaxPalette = 255;
} // namespace

void TFieldRect::Unite(const TFieldRect& other) {
    if (other.Empty()) return;
    if (Empty()) {
        *this = other;
        return;
    }
    Left = std::min(Left, other.Left);
    Top = std::min(Top, other.Top);
    Right = std::max(Right, other.Right);
    Bottom = std::max(Bottom, other.Bottom);
}

void TPixelField::Resize(int32_t width, int32_t height) {
    width_ = std::clamp(width, 0, MaxFieldSide);
    height_ = std::clamp(height, 0, MaxFieldSide);
    const size_t count = static_cast<size_t>(width_) * static_cast<size_t>(height_);
    // Give memory back when a large field becomes a small one.
    if (pixels_.capacity() > 2 * count) std::vector<uint32_t>().swap(pixels_);
    pixels_.assign(count, PixelOf(clWhite));
    DropRecorded();
    cellSize_ = 0; // the grid no longer matches the field
    grid_.clear();
    grid_.shrink_to_fit();
    dirty_ = {0, 0, width_, height_};
}

uint32_t* TPixelField::Data() {
    Flush();
    return pixels_.empty() ? nullptr : pixels_.data();
}

TColor TPixelField::PixelAt(int32_t x, int32_t y) {
    Flush();
    return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] &
           0xFFFFFFu;
}

TFieldRect TPixelField::TakeDirty() {
    Flush();
    const TFieldRect r = dirty_;
    dirty_ = {};
    return r;
}

void TPixelField::DrawCube(int32_t x, int32_t y, TColor colour, bool inCells, int32_t inset) {
    const int32_t delta = GameSettings().delta;
    if (inCells && inset == 0 && RecordCell(x, y, colour, delta)) return;
    Flush();
    // 64 bits hold every corner: |x * d + inset| < 2^62 + 2^31.
    const int64_t d = delta;
    const int64_t x1 = inCells ? x * d + inset : x;
    const int64_t y1 = inCells ? y * d + inset : y;
    const int64_t side = d - 2 * static_cast<int64_t>(inset);
    FillRect(x1, y1, x1 + side, y1 + side, colour);
}

void TPixelField::FillRect(int64_t x1, int64_t y1, int64_t x2, int64_t y2, TColor colour) {
    const int32_t left = static_cast<int32_t>(std::clamp<int64_t>(x1, 0, width_));
    const int32_t top = static_cast<int32_t>(std::clamp<int64_t>(y1, 0, height_));
    const int32_t right = static_cast<int32_t>(std::clamp<int64_t>(x2, 0, width_));
    const int32_t bottom = static_cast<int32_t>(std::clamp<int64_t>(y2, 0, height_));
    if (right <= left || bottom <= top) return;
    const uint32_t px = PixelOf(colour);
    for (int32_t row = top; row < bottom; ++row)
        std::fill_n(pixels_.data() + static_cast<size_t>(row) * static_cast<size_t>(width_) + left,
                    right - left, px);
    dirty_.Unite({left, top, right, bottom});
}

// A cell square with inset 0 covers exactly one cell, and cells share no
// pixel, so recording the last colour of each cell and painting all of them
// later gives the same picture as painting each at once, as long as nothing
// else is painted in between (every other paint flushes first).
bool TPixelField::RecordCell(int32_t x, int32_t y, TColor colour, int32_t delta) {
    // A cell of no pixels, or one wholly left of or above the field.
    if (delta <= 0 || x < 0 || y < 0) return true;
    if (delta != cellSize_) {
        Flush();
        cellSize_ = delta;
        gridCols_ = static_cast<int32_t>((static_cast<int64_t>(width_) + delta - 1) / delta);
        gridRows_ = static_cast<int32_t>((static_cast<int64_t>(height_) + delta - 1) / delta);
        grid_.assign(static_cast<size_t>(gridCols_) * static_cast<size_t>(gridRows_), 0);
    }
    // Wholly right of or below the field.
    if (x >= gridCols_ || y >= gridRows_) return true;

    const uint32_t px = PixelOf(colour);
    size_t index = 0;
    while (index < palette_.size() && palette_[index] != px) ++index;
    if (index == palette_.size()) {
        if (palette_.size() == MaxPalette) {
            Flush();
            index = 0;
        }
        palette_.push_back(px);
    }
    grid_[static_cast<size_t>(y) * static_cast<size_t>(gridCols_) + static_cast<size_t>(x)] =
        static_cast<uint8_t>(index + 1);
    if (maxRow_ < 0) {
        minCol_ = maxCol_ = x;
        minRow_ = maxRow_ = y;
    } else {
        minCol_ = std::min(minCol_, x);
        maxCol_ = std::max(maxCol_, x);
        minRow_ = std::min(minRow_, y);
        maxRow_ = std::max(maxRow_, y);
    }
    return true;
}

// Paints the recorded cells row by row: each run of recorded cells in a row
// of cells is filled on its first pixel row and copied down the cell.
void TPixelField::Flush() {
    if (maxRow_ < 0) return;
    const int32_t d = cellSize_;
    const size_t stride = static_cast<size_t>(width_);
    uint32_t* const pixels = pixels_.data();
    for (int32_t r = minRow_; r <= maxRow_; ++r) {
        uint8_t* const cells = grid_.data() + static_cast<size_t>(r) * static_cast<size_t>(gridCols_);
        const int32_t y0 = r * d;
        const int32_t y1 = std::min<int64_t>(static_cast<int64_t>(y0) + d, height_);
        uint32_t* const first = pixels + static_cast<size_t>(y0) * stride;
        int32_t c = minCol_;
        while (c <= maxCol_) {
            if (cells[c] == 0) {
                ++c;
                continue;
            }
            const int32_t runStart = c * d;
            for (; c <= maxCol_ && cells[c] != 0; ++c) {
                const int32_t x0 = c * d;
                const int32_t x1 = std::min<int64_t>(static_cast<int64_t>(x0) + d, width_);
                std::fill_n(first + x0, x1 - x0, palette_[cells[c] - 1u]);
                cells[c] = 0;
            }
            const int32_t runEnd = std::min<int64_t>(static_cast<int64_t>(c) * d, width_);
            const size_t bytes = static_cast<size_t>(runEnd - runStart) * sizeof(uint32_t);
            for (int32_t y = y0 + 1; y < y1; ++y)
                std::memcpy(pixels + static_cast<size_t>(y) * stride + runStart, first + runStart, bytes);
        }
    }
    dirty_.Unite({minCol_ * d, minRow_ * d,
                  static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(maxCol_ + 1) * d, width_)),
                  static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(maxRow_ + 1) * d, height_))});
    minCol_ = minRow_ = 0;
    maxCol_ = maxRow_ = -1;
    palette_.clear();
}

void TPixelField::DropRecorded() {
    for (int32_t r = minRow_; r <= maxRow_; ++r) {
        uint8_t* const cells = grid_.data() + static_cast<size_t>(r) * static_cast<size_t>(gridCols_);
        std::fill(cells + minCol_, cells + maxCol_ + 1, uint8_t{0});
    }
    minCol_ = minRow_ = 0;
    maxCol_ = maxRow_ = -1;
    palette_.clear();
}

void TPixelField::WriteText(int32_t x, int32_t y, const std::string& text, TColor fontColour,
                            TColor backColour, int32_t size) {
    Flush();
    if (renderer_ == nullptr || pixels_.empty()) return;
    TFieldRect r = renderer_->RenderText(*this, x, y, text, fontColour, backColour, size);
    r.Left = std::max(r.Left, 0);
    r.Top = std::max(r.Top, 0);
    r.Right = std::min(r.Right, width_);
    r.Bottom = std::min(r.Bottom, height_);
    dirty_.Unite(r);
}

void TPixelField::ClearField() {
    DropRecorded(); // painted over at once anyway
    std::fill(pixels_.begin(), pixels_.end(), PixelOf(clWhite));
    dirty_ = {0, 0, width_, height_};
}

} // namespace zk
