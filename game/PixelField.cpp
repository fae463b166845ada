#include "game/PixelField.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>
#include <utility>
#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

#include "game/Layout.h"

namespace zk {

namespace {
constexpr uint32_t PixelOf(TColor c) { return 0xFF000000u | (c & 0xFFFFFFu); }
// Palette indices are bytes, 0 meaning "nothing recorded".
constexpr size_t MaxPalette = 255;
// A slot of the colour cache: a multiplicative hash that gives each of the
// game's colours (white, red, blue, green, fuchsia, lime, black) a slot of
// its own.
constexpr unsigned ColourSlot(uint32_t px) { return (px * 0x9E3779B1u) >> 28; }
static_assert(ColourSlot(0xFFFFFFFFu) != ColourSlot(0xFF0000FFu), "white and blue share a slot");
// Pixels of each colour ready to be copied: one cell's width, for cells up
// to this size.
constexpr int32_t PatternLength = 64;
// White's number among the colours of cell squares.
constexpr uint8_t WhiteIndex = 1;

// n pixels of one value. A pixel of four equal bytes (white) is a memset;
// any other value is a few stores and then doubling copies, which run at the
// C library's speed whatever the optimiser makes of a plain loop.
void FillPixels(uint32_t* dst, size_t n, uint32_t px) {
    if (n == 0) return; // an empty field has no buffer at all
    const unsigned char byte = static_cast<unsigned char>(px);
    if (px == byte * 0x01010101u) {
        std::memset(dst, byte, n * sizeof(uint32_t));
        return;
    }
    const size_t head = std::min<size_t>(n, 16);
    for (size_t i = 0; i < head; ++i) dst[i] = px;
    for (size_t done = head; done < n;) {
        const size_t chunk = std::min(done, n - done);
        std::memcpy(dst + done, dst, chunk * sizeof(uint32_t));
        done += chunk;
    }
}

// On a picture much larger than the caches, rows are copied with
// non-temporal stores: they skip reading each line before writing it, which
// halves the memory traffic. Smaller pictures stay in the caches and use
// ordinary copies.
constexpr size_t StreamingBytes = size_t{8} << 20;

void CopyRow(uint32_t* dst, const uint32_t* src, size_t n, bool stream) {
#if defined(__SSE2__) || defined(_M_X64)
    if (stream) {
        size_t i = 0;
        for (; i < n && (reinterpret_cast<uintptr_t>(dst + i) & 15u) != 0; ++i) dst[i] = src[i];
        for (; i + 4 <= n; i += 4)
            _mm_stream_si128(reinterpret_cast<__m128i*>(dst + i),
                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)));
        for (; i < n; ++i) dst[i] = src[i];
        return;
    }
#else
    (void)stream;
#endif
    std::memcpy(dst, src, n * sizeof(uint32_t));
}

// Non-temporal stores pay only over long runs: a short one leaves parts of
// cache lines, each written to memory on its own.
constexpr size_t StreamingRun = 256;

// The n pixels at first copied into each of the next `rows` rows.
void CopyDown(uint32_t* first, size_t stride, int32_t rows, size_t n, bool stream) {
    stream = stream && n >= StreamingRun;
    if (n == stride && !stream) {
        // Whole rows lie end to end: copy the rows done so far in one go,
        // doubling each time, for fewer and longer copies.
        size_t done = 1;
        const size_t total = static_cast<size_t>(rows) + 1;
        while (done < total) {
            const size_t chunk = std::min(done, total - done);
            std::memcpy(first + done * stride, first, chunk * stride * sizeof(uint32_t));
            done += chunk;
        }
        return;
    }
    for (int32_t row = 1; row <= rows; ++row) CopyRow(first + static_cast<size_t>(row) * stride, first, n, stream);
}

// Orders the non-temporal stores before whatever the program does next.
void FinishStreaming(bool stream) {
#if defined(__SSE2__) || defined(_M_X64)
    if (stream) _mm_sfence();
#else
    (void)stream;
#endif
}

// The cells of one row of the grid that change: a recorded colour (not 0)
// other than the one the cell shows. The cells shown take the recorded
// colours; first and last are the first and the last column that changes,
// left as they are when none does. Sixteen cells at a time where the
// processor can, and without branches: which cells change is as random as
// the noise.
void TakeRecorded(const uint8_t* cells, uint8_t* shown, int32_t cols, int32_t& first, int32_t& last) {
    int32_t k = 0;
#if defined(__SSE2__) || defined(_M_X64)
    const __m128i zero = _mm_setzero_si128();
    for (; k + 16 <= cols; k += 16) {
        const __m128i recorded = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cells + k));
        const __m128i was = _mm_loadu_si128(reinterpret_cast<const __m128i*>(shown + k));
        const __m128i none = _mm_cmpeq_epi8(recorded, zero);
        const __m128i stays = _mm_or_si128(none, _mm_cmpeq_epi8(recorded, was));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(shown + k),
                         _mm_or_si128(_mm_and_si128(none, was), _mm_andnot_si128(none, recorded)));
        const unsigned changes = ~static_cast<unsigned>(_mm_movemask_epi8(stays)) & 0xFFFFu;
        const int32_t low = k + std::countr_zero(changes), high = k + 31 - std::countl_zero(changes);
        first = changes != 0 && first == cols ? low : first;
        last = changes != 0 ? high : last;
    }
#endif
    for (; k < cols; ++k) {
        const uint8_t cell = cells[k];
        const bool changes = cell != 0 && cell != shown[k];
        first = changes && first == cols ? k : first;
        last = changes ? k : last;
        shown[k] = cell != 0 ? cell : shown[k];
    }
}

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
    const TFieldSize size = BoundedField(width, height);
    width_ = size.Width;
    height_ = size.Height;
    DropRecorded(); // painted over at once anyway
    // The grid no longer matches the field; the next cell builds it anew.
    cellSize_ = gridCols_ = gridRows_ = 0;
    std::vector<uint8_t>().swap(grid_);
    std::vector<uint8_t>().swap(rowUsed_);
    std::vector<uint8_t>().swap(shown_);
    // A white picture needs no memory yet: it gets its place, or its own
    // buffer, when it is first painted or read, so that a field that goes
    // straight to a placer's memory is never held twice.
    std::vector<uint32_t>().swap(picture_.own);
    picture_.pixels = nullptr;
    picture_.stride = static_cast<size_t>(width_);
    picture_.place = {};
    unplaced_ = true;
    Whiten();
}

void TPixelField::UseOwnPixels() {
    const size_t count = static_cast<size_t>(width_) * static_cast<size_t>(height_);
    std::vector<uint32_t>& own = picture_.own;
    // Give memory back when a large field becomes a small one.
    if (own.capacity() > 2 * count) std::vector<uint32_t>().swap(own);
    own.resize(count);
    picture_.pixels = count == 0 ? nullptr : own.data();
    picture_.stride = static_cast<size_t>(width_);
    picture_.place = {};
    unplaced_ = false;
}

void TPixelField::Place() {
    const TPixelPlace place = placer_ != nullptr ? placer_->Place() : TPixelPlace{};
    if (place == picture_.place && !unplaced_) return;
    // A picture with no memory yet is white wherever it goes.
    const bool wasOwn = picture_.place.Pixels == nullptr && !unplaced_;
    if (place.Pixels == nullptr || width_ == 0 || height_ == 0) {
        const bool keep = wasOwn, unplaced = unplaced_;
        const TFieldRect dirty = picture_.dirty;
        UseOwnPixels();
        // Memory that went away took the picture with it; a picture that had
        // none was white already, and shows no change.
        if (!keep) Whiten();
        if (unplaced) picture_.dirty = dirty;
        return;
    }
    unplaced_ = false;
    if (wasOwn) {
        for (int32_t y = 0; y < height_; ++y)
            std::memcpy(place.Pixels + static_cast<std::ptrdiff_t>(y) * place.Stride,
                        picture_.own.data() + static_cast<size_t>(y) * static_cast<size_t>(width_),
                        static_cast<size_t>(width_) * sizeof(uint32_t));
        std::vector<uint32_t>().swap(picture_.own);
    }
    picture_.pixels = place.Pixels;
    picture_.stride = static_cast<size_t>(place.Stride);
    picture_.place = place;
    if (wasOwn)
        picture_.dirty = {0, 0, width_, height_}; // the picture is to be shown in its new place
    else
        Whiten();
}

void TPixelField::Whiten() {
    const uint32_t white = PixelOf(clWhite);
    if (picture_.pixels != nullptr) {
        if (picture_.stride == static_cast<size_t>(width_))
            FillPixels(picture_.pixels, static_cast<size_t>(width_) * static_cast<size_t>(height_), white);
        else
            for (int32_t y = 0; y < height_; ++y)
                FillPixels(picture_.pixels + static_cast<size_t>(y) * picture_.stride, static_cast<size_t>(width_), white);
    }
    picture_.dirty = {0, 0, width_, height_};
    allWhite_ = true;
    std::fill(shown_.begin(), shown_.end(), WhiteIndex);
    textsShown_.clear();
}

void TPixelField::ForgetTexts(const TFieldRect& r) {
    if (r.Empty()) return;
    std::erase_if(textsShown_, [&r](const TShownText& t) {
        return t.Box.Left < r.Right && r.Left < t.Box.Right && t.Box.Top < r.Bottom && r.Top < t.Box.Bottom;
    });
}

void TPixelField::ForgetShown(const TFieldRect& r) {
    if (shown_.empty() || r.Empty()) return;
    const int32_t d = cellSize_;
    const int32_t c0 = std::max(r.Left, 0) / d, r0 = std::max(r.Top, 0) / d;
    const int32_t c1 = static_cast<int32_t>(std::min<int64_t>((static_cast<int64_t>(r.Right) + d - 1) / d, gridCols_));
    const int32_t r1 = static_cast<int32_t>(std::min<int64_t>((static_cast<int64_t>(r.Bottom) + d - 1) / d, gridRows_));
    for (int32_t row = r0; row < r1; ++row) {
        uint8_t* const cells = shown_.data() + static_cast<size_t>(row) * static_cast<size_t>(gridCols_);
        std::fill(cells + c0, cells + std::max(c0, c1), uint8_t{0});
    }
}

std::ptrdiff_t TPixelField::BytesPerLine() {
    return static_cast<std::ptrdiff_t>(Picture().stride * sizeof(uint32_t));
}

uint32_t* TPixelField::Data() { return Picture().pixels; }

TColor TPixelField::PixelAt(int32_t x, int32_t y) {
    const TPicture& picture = Picture();
    return picture.pixels[static_cast<size_t>(y) * picture.stride + static_cast<size_t>(x)] & 0xFFFFFFu;
}

TFieldRect TPixelField::TakeDirty() {
    // A white picture with no memory yet and nowhere to go stays so.
    const bool stays = unplaced_ && !anyRecorded_ && (placer_ == nullptr || placer_->Place().Pixels == nullptr);
    TPicture& picture = stays ? picture_ : Picture();
    const TFieldRect r = picture.dirty;
    picture.dirty = {};
    return r;
}

// A cell square with inset 0 covers exactly one cell, and cells share no
// pixel, so recording the last colour of each cell and painting all of them
// later gives the same picture as painting each at once, as long as nothing
// else is painted in between (every other paint goes through Picture()).
void TPixelField::RecordCell(int32_t x, int32_t y, TColor colour, int32_t delta) {
    if (delta != cellSize_) {
        if (delta <= 0) return; // a cell of no pixels
        SetCellSize(delta);
    }
    // Wholly outside the field (a negative column or row included).
    if (static_cast<uint32_t>(x) >= static_cast<uint32_t>(gridCols_) ||
        static_cast<uint32_t>(y) >= static_cast<uint32_t>(gridRows_))
        return;
    const uint8_t index = CachedIndex(PixelOf(colour));
    grid_[static_cast<size_t>(y) * static_cast<size_t>(gridCols_) + static_cast<size_t>(x)] = index;
    rowUsed_[static_cast<size_t>(y)] = 1;
    anyRecorded_ = true;
}

void TPixelField::DrawCube(int32_t x, int32_t y, TColor colour, bool inCells, int32_t inset) {
    const int32_t delta = settings_.delta;
    // The common case kept short: a cell of the current grid in a colour
    // already in use.
    if (inCells && inset == 0 && delta == cellSize_ && static_cast<uint32_t>(x) < static_cast<uint32_t>(gridCols_) &&
        static_cast<uint32_t>(y) < static_cast<uint32_t>(gridRows_)) {
        const uint32_t px = PixelOf(colour);
        const unsigned slot = ColourSlot(px);
        if (cachePixel_[slot] == px) {
            grid_[static_cast<size_t>(y) * static_cast<size_t>(gridCols_) + static_cast<size_t>(x)] =
                cacheIndex_[slot];
            rowUsed_[static_cast<size_t>(y)] = 1;
            anyRecorded_ = true;
            return;
        }
    }
    DrawCubeSlow(x, y, colour, inCells, inset, delta);
}

// The cells of a block recorded in one pass: the same as DrawCube for each,
// whose first step for a cell of the field is a new grid when the cell size
// has changed, and whose last is to record the cell.
void TPixelField::DrawCubeBlock(int32_t x, int32_t y, int32_t columns, int32_t rows, const int32_t* picks,
                                const TColor (&colours)[2]) {
    const int32_t delta = settings_.delta;
    if (delta <= 0 || columns <= 0 || rows <= 0) return; // no cells, or cells of no pixels
    if (delta != cellSize_) SetCellSize(delta);
    // The part of the block inside the grid.
    const auto inside = [](int32_t from, int32_t count, int32_t cells) {
        return std::pair{static_cast<int32_t>(std::clamp<int64_t>(-int64_t{from}, 0, count)),
                         static_cast<int32_t>(std::clamp<int64_t>(int64_t{cells} - from, 0, count))};
    };
    const auto [c0, c1] = inside(x, columns, gridCols_);
    const auto [r0, r1] = inside(y, rows, gridRows_);
    if (c0 >= c1 || r0 >= r1) return;
    // Both colours numbered before any cell is recorded: the first, the
    // second, and the first again in case numbering the second started the
    // numbers anew.
    CachedIndex(PixelOf(colours[0]));
    const uint8_t second = CachedIndex(PixelOf(colours[1]));
    const uint8_t first = CachedIndex(PixelOf(colours[0]));
    // A pick that is not 0 flips the first colour's number to the second's.
    const uint8_t flip = first ^ second;
    const size_t cols = static_cast<size_t>(gridCols_);
    for (int32_t c = c0; c < c1; ++c) {
        const int32_t* const column = picks + static_cast<size_t>(c) * static_cast<size_t>(rows);
        uint8_t* const cells = grid_.data() + static_cast<size_t>(x + c);
        for (int32_t r = r0; r < r1; ++r)
            cells[static_cast<size_t>(y + r) * cols] = static_cast<uint8_t>(first ^ (flip & -(column[r] != 0)));
    }
    std::memset(rowUsed_.data() + y + r0, 1, static_cast<size_t>(r1 - r0));
    anyRecorded_ = true;
}

// Kept out of DrawCube so that its common case stays a short function.
#if defined(__GNUC__)
__attribute__((noinline))
#elif defined(_MSC_VER)
__declspec(noinline)
#endif
void TPixelField::DrawCubeSlow(int32_t x, int32_t y, TColor colour, bool inCells, int32_t inset, int32_t delta) {
    if (inCells && inset == 0) {
        RecordCell(x, y, colour, delta);
        return;
    }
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
    TPicture& picture = Picture();
    const size_t stride = picture.stride;
    uint32_t* const first = picture.pixels + static_cast<size_t>(top) * stride + left;
    const size_t n = static_cast<size_t>(right - left);
    FillPixels(first, n, PixelOf(colour));
    const bool stream = static_cast<size_t>(height_) * stride * sizeof(uint32_t) >= StreamingBytes;
    CopyDown(first, stride, bottom - top - 1, n, stream);
    FinishStreaming(stream);
    picture.dirty.Unite({left, top, right, bottom});
    allWhite_ = false;
    ForgetShown({left, top, right, bottom});
    ForgetTexts({left, top, right, bottom});
}

void TPixelField::SetCellSize(int32_t delta) {
    Flush();
    cellSize_ = delta;
    gridCols_ = static_cast<int32_t>((static_cast<int64_t>(width_) + delta - 1) / delta);
    gridRows_ = static_cast<int32_t>((static_cast<int64_t>(height_) + delta - 1) / delta);
    grid_.assign(static_cast<size_t>(gridCols_) * static_cast<size_t>(gridRows_), 0);
    rowUsed_.assign(static_cast<size_t>(gridRows_), 0);
    // A field known to be white (new or cleared, nothing painted since)
    // shows white in every cell.
    shown_.assign(grid_.size(), allWhite_ ? WhiteIndex : uint8_t{0});
}

// A colour's number, from the cache when it is there.
uint8_t TPixelField::CachedIndex(uint32_t px) {
    const unsigned slot = ColourSlot(px);
    return cachePixel_[slot] == px ? cacheIndex_[slot] : ColourIndex(px);
}

// A colour's number, a new colour numbered next. When every number is taken,
// what is recorded is painted first and the numbering starts again: of the
// cells shown, only those known to be white stay known.
uint8_t TPixelField::ColourIndex(uint32_t px) {
    size_t i = 0;
    while (i < colours_.size() && colours_[i] != px) ++i;
    if (i == colours_.size()) {
        if (colours_.size() == MaxPalette) {
            Flush();
            colours_.resize(WhiteIndex);
            patterns_.resize(std::min<size_t>(patterns_.size(), WhiteIndex * PatternLength));
            std::fill(std::begin(cachePixel_), std::end(cachePixel_), 0u);
            for (uint8_t& cell : shown_) cell = cell == WhiteIndex ? WhiteIndex : uint8_t{0};
            i = WhiteIndex;
        }
        colours_.push_back(px);
    }
    const auto index = static_cast<uint8_t>(i + 1);
    const unsigned slot = ColourSlot(px);
    cachePixel_[slot] = px;
    cacheIndex_[slot] = index;
    return index;
}

// Paints the recorded cells row by row, leaving out the cells before the
// first and after the last in a row that change colour: each run of the
// other cells in a row
// of cells is painted on its first pixel row and copied down the cell. A cell
// followed by another of the run is painted with a copy of Wide pixels
// (d <= Wide <= 2 d), which the next cell paints over; a fixed-size copy is
// a couple of stores where an exact one is a loop.
template <int Wide>
TFieldRect TPixelField::PaintRecorded() {
    // Members copied into locals: the pixel stores could alias them.
    const int32_t d = cellSize_;
    const int32_t cols = gridCols_;
    const int32_t width = width_;
    const int32_t height = height_;
    uint8_t* const rowUsed = rowUsed_.data();
    const size_t stride = picture_.stride;
    uint32_t* const pixels = picture_.pixels;
    uint8_t* const grid = grid_.data();
    uint8_t* const shownGrid = shown_.data();
    const uint32_t* const patterns = patterns_.data();
    const uint32_t* const colours = colours_.data();
    const bool stream = static_cast<size_t>(height) * stride * sizeof(uint32_t) >= StreamingBytes;
    int32_t left = INT32_MAX, right = 0, top = INT32_MAX, bottom = 0;
    for (int32_t r = 0; r < gridRows_; ++r) {
        if (rowUsed[r] == 0) continue;
        rowUsed[r] = 0;
        uint8_t* const cells = grid + static_cast<size_t>(r) * static_cast<size_t>(cols);
        uint8_t* const shown = shownGrid + static_cast<size_t>(r) * static_cast<size_t>(cols);
        bool painted = false;
        // Only the stretch from the first to the last cell that changes is
        // painted: cells within it that keep their colour are painted over
        // with it, so that a run stays long (and its stores streamed).
        int32_t firstChange = cols, lastChange = -1;
        TakeRecorded(cells, shown, cols, firstChange, lastChange);
        if (lastChange < 0) {
            std::memset(cells, 0, static_cast<size_t>(cols));
        } else {
            std::memset(cells, 0, static_cast<size_t>(firstChange));
            std::memset(cells + lastChange + 1, 0, static_cast<size_t>(cols - 1 - lastChange));
        }
        const int32_t y0 = r * d;
        const int32_t y1 = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(y0) + d, height));
        uint32_t* const first = pixels + static_cast<size_t>(y0) * stride;
        int32_t c = 0;
        while (c < cols) {
            if (cells[c] == 0) {
                ++c;
                continue;
            }
            const int32_t start = c;
            const void* const gap = std::memchr(cells + c, 0, static_cast<size_t>(cols - c));
            c = gap ? static_cast<int32_t>(static_cast<const uint8_t*>(gap) - cells) : cols;
            const int32_t runStart = start * d;
            // Cells before fastEnd have a neighbour in the run and room for
            // the wide copy inside the field.
            int32_t k = start;
            if constexpr (Wide > 0) {
                const int32_t roomy = width >= Wide ? (width - Wide) / d + 1 : 0;
                const int32_t fastEnd = std::min(c - 1, roomy);
                for (; k < fastEnd; ++k)
                    std::memcpy(first + k * d, patterns + (cells[k] - 1u) * PatternLength, Wide * sizeof(uint32_t));
            }
            if (d == 1) { // one pixel a cell, as on the largest fields of one-pixel cells
                for (; k < c; ++k) first[k] = colours[cells[k] - 1u];
            }
            for (; k < c; ++k) {
                const int32_t x0 = k * d;
                const int32_t n = std::min(d, width - x0);
                if (n <= PatternLength)
                    std::memcpy(first + x0, patterns + (cells[k] - 1u) * PatternLength,
                                static_cast<size_t>(n) * sizeof(uint32_t));
                else
                    FillPixels(first + x0, static_cast<size_t>(n), colours[cells[k] - 1u]);
            }
            std::memset(cells + start, 0, static_cast<size_t>(c - start));
            const int32_t runEnd = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(c) * d, width));
            CopyDown(first + runStart, stride, y1 - y0 - 1, static_cast<size_t>(runEnd - runStart), stream);
            left = std::min(left, runStart);
            right = std::max(right, runEnd);
            painted = true;
        }
        if (painted) {
            top = std::min(top, y0);
            bottom = y1;
        }
    }
    FinishStreaming(stream);
    return {left, top, right, bottom};
}

void TPixelField::Flush() {
    if (!anyRecorded_) return;
    Place();
    // A run of pixels of each colour numbered since the last time.
    for (size_t i = patterns_.size() / PatternLength; i < colours_.size(); ++i)
        patterns_.insert(patterns_.end(), PatternLength, colours_[i]);
    const int32_t d = cellSize_;
    TFieldRect painted;
    // Copies of whole 16-byte stores, a quarter to a half more than a cell.
    if (d < 4 || d > 64)
        painted = PaintRecorded<0>();
    else if (d <= 8)
        painted = PaintRecorded<8>();
    else if (d <= 12)
        painted = PaintRecorded<12>();
    else if (d <= 16)
        painted = PaintRecorded<16>();
    else if (d <= 24)
        painted = PaintRecorded<24>();
    else if (d <= 32)
        painted = PaintRecorded<32>();
    else if (d <= 48)
        painted = PaintRecorded<48>();
    else
        painted = PaintRecorded<64>();
    picture_.dirty.Unite(painted);
    allWhite_ = allWhite_ && painted.Empty();
    ForgetTexts(painted);
    DropRecorded();
}

void TPixelField::DropRecorded() {
    if (anyRecorded_) {
        for (int32_t r = 0; r < gridRows_; ++r) {
            if (rowUsed_[static_cast<size_t>(r)] == 0) continue;
            rowUsed_[static_cast<size_t>(r)] = 0;
            const auto row = grid_.begin() + static_cast<std::ptrdiff_t>(r) * gridCols_;
            std::fill(row, row + gridCols_, uint8_t{0});
        }
    }
    anyRecorded_ = false;
}

void TPixelField::WriteText(int32_t x, int32_t y, const std::string& text, TColor fontColour,
                            TColor backColour, int32_t size) {
    TPicture& picture = Picture();
    if (renderer_ == nullptr || picture.pixels == nullptr) return;
    // The same text in the same place over nothing new: the same pixels.
    for (const TShownText& shown : textsShown_)
        if (shown.Same(x, y, text, fontColour, backColour, size)) return;
    TFieldRect r = renderer_->RenderText(*this, x, y, text, fontColour, backColour, size);
    r.Left = std::max(r.Left, 0);
    r.Top = std::max(r.Top, 0);
    r.Right = std::min(r.Right, width_);
    r.Bottom = std::min(r.Bottom, height_);
    picture.dirty.Unite(r);
    allWhite_ = allWhite_ && r.Empty();
    ForgetShown(r);
    ForgetTexts(r);
    // A few are enough: the screens write one or two texts.
    if (!r.Empty()) {
        if (textsShown_.size() == 4) textsShown_.erase(textsShown_.begin());
        textsShown_.push_back({x, y, text, fontColour, backColour, size, r});
    }
}

void TPixelField::ClearField() {
    DropRecorded(); // painted over at once anyway
    Picture();
    Whiten();
}

} // namespace zk
