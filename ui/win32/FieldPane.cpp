#include "ui/win32/FieldPane.h"

#include <windowsx.h>

#include <algorithm>

#include "ui/win32/Controls.h"
#include "ui/win32/Fonts.h"
#include "ui/win32/WinText.h"

namespace zk {

namespace {

// TColor keeps red in bits 16 to 23, a COLORREF in its lowest byte, so the outer bytes swap:
// 0xFF8000 becomes 0x000080FF.
COLORREF ToColorRef(TColor c) { return RGB((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF); }

} // namespace

TFieldRect TGdiFieldText::RenderText(TPixelField& field, int32_t x, int32_t y,
                                     const std::string& text, TColor fontColour,
                                     TColor backColour, int32_t size) {
    uint32_t* pixels = field.Data();
    if (pixels == nullptr || text.empty()) return {};
    const std::wstring line = ToWide(text);
    HDC dc = CreateCompatibleDC(nullptr);
    if (dc == nullptr) return {};
    HGDIOBJ oldFont = SelectObject(dc, SansSerifFont(PointsToPixels(size), false, true));
    SIZE extent{};
    GetTextExtentPoint32W(dc, line.c_str(), static_cast<int>(line.size()), &extent);
    extent.cx = LineWidth(dc, line); // with the last letter's overhang

    // Only the part inside the field is drawn; far outside nothing is touched.
    const int64_t left = std::max<int64_t>(x, 0), top = std::max<int64_t>(y, 0);
    const int64_t right = std::min<int64_t>(int64_t{x} + extent.cx, field.Width());
    const int64_t bottom = std::min<int64_t>(int64_t{y} + extent.cy, field.Height());
    TFieldRect touched;
    if (left < right && top < bottom) {
        const int w = static_cast<int>(right - left), h = static_cast<int>(bottom - top);
        const BITMAPINFO info = TopDownInfo(w, h);
        void* bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (bitmap != nullptr && bits != nullptr) {
            HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
            SetTextColor(dc, ToColorRef(fontColour));
            SetBkColor(dc, ToColorRef(backColour));
            SetBkMode(dc, OPAQUE);
            const RECT box{0, 0, w, h};
            DrawLine(dc, static_cast<int>(x - left), static_cast<int>(y - top), line,
                     ETO_OPAQUE | ETO_CLIPPED, &box);
            GdiFlush();
            const auto* from = static_cast<const uint32_t*>(bits);
            for (int row = 0; row < h; ++row) {
                uint32_t* to = pixels + (top + row) * field.Width() + left;
                for (int col = 0; col < w; ++col) to[col] = 0xFF000000u | (from[col] & 0xFFFFFFu);
                from += w;
            }
            SelectObject(dc, oldBitmap);
            touched = {static_cast<int32_t>(left), static_cast<int32_t>(top),
                       static_cast<int32_t>(right), static_cast<int32_t>(bottom)};
        }
        if (bitmap != nullptr) DeleteObject(bitmap);
    }
    SelectObject(dc, oldFont);

    if (!scale_.Unscaled() && !touched.Empty()) {
        // The same text at the scaled font over the device pixels of the
        // logical rectangle, the rest of them in the background colour.
        TShownText shown;
        shown.Logical = touched;
        shown.Device = {scale_.FirstDevicePixel(touched.Left), scale_.FirstDevicePixel(touched.Top),
                        scale_.FirstDevicePixel(touched.Right), scale_.FirstDevicePixel(touched.Bottom)};
        const int w = shown.Device.Right - shown.Device.Left, h = shown.Device.Bottom - shown.Device.Top;
        const BITMAPINFO info = TopDownInfo(w, h);
        void* bits = nullptr;
        HBITMAP bitmap = w > 0 && h > 0 ? CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
        if (bitmap != nullptr && bits != nullptr) {
            HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
            HGDIOBJ oldScaled = SelectObject(dc, SansSerifFont(scale_.ToDevice(PointsToPixels(size)), false, true));
            SetTextColor(dc, ToColorRef(fontColour));
            SetBkColor(dc, ToColorRef(backColour));
            SetBkMode(dc, OPAQUE);
            const RECT box{0, 0, w, h};
            ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &box, nullptr, 0, nullptr);
            DrawLine(dc, scale_.FirstDevicePixel(x) - shown.Device.Left, scale_.FirstDevicePixel(y) - shown.Device.Top,
                     line, ETO_CLIPPED, &box);
            GdiFlush();
            const auto* from = static_cast<const uint32_t*>(bits);
            shown.DevicePixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
            for (size_t i = 0; i < shown.DevicePixels.size(); ++i) shown.DevicePixels[i] = 0xFF000000u | (from[i] & 0xFFFFFFu);
            for (int row = touched.Top; row < touched.Bottom; ++row) {
                const uint32_t* at = pixels + static_cast<std::ptrdiff_t>(row) * field.Width();
                shown.LogicalPixels.insert(shown.LogicalPixels.end(), at + touched.Left, at + touched.Right);
            }
            SelectObject(dc, oldScaled);
            SelectObject(dc, oldBitmap);
            // A text drawn over the same place again takes the older one's place.
            std::erase_if(shown_, [&](const TShownText& t) { return t.Logical == shown.Logical; });
            constexpr size_t kMostTexts = 64;
            if (shown_.size() >= kMostTexts) shown_.erase(shown_.begin());
            shown_.push_back(std::move(shown));
        }
        if (bitmap != nullptr) DeleteObject(bitmap);
    }
    DeleteDC(dc);
    return touched;
}

void TGdiFieldText::SetScale(TDisplayScale scale) {
    scale_ = scale;
    shown_.clear();
}

TFieldPane::TFieldPane(HWND parent, const TGameSettings& settings, TPointerHandler moved,
                       TPointerHandler pressed)
    : field_(settings, &text_), moved_(std::move(moved)), pressed_(std::move(pressed)) {
    CreateHandle(0, kPaneClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, 0, 0, parent);
    scale_ = WindowScale(Handle());
    text_.SetScale(scale_);
}

void TFieldPane::SetFieldBounds(int left, int top, int width, int height) {
    left_ = left;
    top_ = top;
    if (width != field_.Width() || height != field_.Height() || field_.Data() == nullptr) {
        field_.Resize(width, height);
        field_.TakeDirty(); // a resized window is painted whole anyway
        text_.Shown().clear();
        InvalidateRect(Handle(), nullptr, FALSE);
    }
    PlaceAtScale();
}

void TFieldPane::PlaceAtScale() {
    const TRect r = scale_.ToDevice(TRect{left_, top_, field_.Width(), field_.Height()});
    columns_.resize(static_cast<size_t>(std::max(r.Width, 0)));
    for (size_t x = 0; x < columns_.size(); ++x)
        columns_[x] = std::min(scale_.ToLogical(static_cast<int>(x)), field_.Width() - 1);
    SetWindowPos(Handle(), nullptr, r.Left, r.Top, r.Width, r.Height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Draws at once through GetDC instead of invalidating, so a change shows without waiting for
// WM_PAINT.
void TFieldPane::Flush() {
    const TFieldRect dirty = field_.TakeDirty();
    if (dirty.Empty()) return;
    HDC dc = GetDC(Handle());
    if (dc == nullptr) return;
    ShowPixels(dc, dirty);
    ReleaseDC(Handle(), dc);
}

void TFieldPane::ShowPixels(HDC dc, const TFieldRect& rect) {
    const TFieldRect r{std::max(rect.Left, 0), std::max(rect.Top, 0),
                       std::min(rect.Right, field_.Width()), std::min(rect.Bottom, field_.Height())};
    uint32_t* pixels = field_.Data();
    if (r.Empty() || pixels == nullptr) return;
    if (!scale_.Unscaled()) {
        ShowScaled(dc, r);
        return;
    }
    // The rows of the rectangle, given as a picture of their own, so that no
    // reading of the source's y coordinate is involved.
    const int h = r.Bottom - r.Top;
    const BITMAPINFO info = TopDownInfo(field_.Width(), h);
    SetDIBitsToDevice(dc, r.Left, r.Top, static_cast<DWORD>(r.Right - r.Left), static_cast<DWORD>(h),
                      r.Left, 0, 0, static_cast<UINT>(h),
                      pixels + static_cast<std::ptrdiff_t>(r.Top) * field_.Width(), &info,
                      DIB_RGB_COLORS);
}

void TFieldPane::ShowScaled(HDC dc, const TFieldRect& r) {
    // The device pixels over the logical rectangle, within the pane.
    const int deviceWidth = static_cast<int>(columns_.size());
    const int left = scale_.FirstDevicePixel(r.Left), top = scale_.FirstDevicePixel(r.Top);
    const int right = std::min(scale_.FirstDevicePixel(r.Right), deviceWidth);
    const int bottom = std::min(scale_.FirstDevicePixel(r.Bottom), scale_.ToDevice(field_.Height()));
    if (left >= right || top >= bottom) return;
    const int w = right - left, h = bottom - top;
    const uint32_t* pixels = field_.Data();
    rows_.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y) {
        const int fieldRow = std::min(scale_.ToLogical(top + y), field_.Height() - 1);
        const uint32_t* from = pixels + static_cast<std::ptrdiff_t>(fieldRow) * field_.Width();
        uint32_t* to = rows_.data() + static_cast<std::ptrdiff_t>(y) * w;
        for (int x = 0; x < w; ++x) to[x] = from[columns_[static_cast<size_t>(left + x)]];
    }
    // The texts still in the field's pixels, at the scaled font; those
    // painted over are forgotten.
    auto& texts = text_.Shown();
    std::erase_if(texts, [&](const TGdiFieldText::TShownText& t) {
        if (t.Logical.Right > field_.Width() || t.Logical.Bottom > field_.Height()) return true;
        const int tw = t.Logical.Right - t.Logical.Left;
        for (int row = t.Logical.Top; row < t.Logical.Bottom; ++row) {
            const uint32_t* at = pixels + static_cast<std::ptrdiff_t>(row) * field_.Width() + t.Logical.Left;
            const uint32_t* was = t.LogicalPixels.data() + static_cast<std::ptrdiff_t>(row - t.Logical.Top) * tw;
            for (int x = 0; x < tw; ++x)
                if (((at[x] ^ was[x]) & 0xFFFFFFu) != 0) return true;
        }
        return false;
    });
    for (const TGdiFieldText::TShownText& t : texts) {
        const int x1 = std::max(left, t.Device.Left), x2 = std::min(right, t.Device.Right);
        const int y1 = std::max(top, t.Device.Top), y2 = std::min(bottom, t.Device.Bottom);
        const int tw = t.Device.Right - t.Device.Left;
        for (int y = y1; y < y2; ++y)
            for (int x = x1; x < x2; ++x)
                rows_[static_cast<size_t>(y - top) * static_cast<size_t>(w) + static_cast<size_t>(x - left)] =
                    t.DevicePixels[static_cast<size_t>(y - t.Device.Top) * static_cast<size_t>(tw) +
                                   static_cast<size_t>(x - t.Device.Left)];
    }
    const BITMAPINFO info = TopDownInfo(w, h);
    SetDIBitsToDevice(dc, left, top, static_cast<DWORD>(w), static_cast<DWORD>(h), 0, 0, 0,
                      static_cast<UINT>(h), rows_.data(), &info, DIB_RGB_COLORS);
}

// Asking for the topmost window at the point makes a field covered by another window count as not
// under the pointer.
bool TFieldPane::PointerOver() const {
    POINT p{};
    return GetCursorPos(&p) && WindowFromPoint(p) == Handle();
}

// The flag serves later WM_SETCURSOR messages; the direct call covers a pointer that rests still
// and brings none. Elsewhere the cursor is another window's concern.
void TFieldPane::SetPointerHidden(bool hidden) {
    pointerHidden_ = hidden;
    if (PointerOver()) SetCursor(hidden ? nullptr : LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)));
}

LRESULT TFieldPane::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(Handle(), &ps);
        // The field pixels under the device rectangle.
        ShowPixels(dc, {scale_.ToLogical(ps.rcPaint.left), scale_.ToLogical(ps.rcPaint.top),
                        scale_.ToLogical(ps.rcPaint.right - 1) + 1, scale_.ToLogical(ps.rcPaint.bottom - 1) + 1});
        EndPaint(Handle(), &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1; // every pixel comes from the picture
    case WM_SETCURSOR:
        if (LOWORD(lParam) == HTCLIENT) {
            SetCursor(pointerHidden_ ? nullptr : LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)));
            return TRUE;
        }
        break;
    case WM_MOUSEMOVE:
        if (moved_) moved_(scale_.ToLogical(GET_X_LPARAM(lParam)), scale_.ToLogical(GET_Y_LPARAM(lParam)));
        return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_XBUTTONDOWN:
        if (pressed_) pressed_(scale_.ToLogical(GET_X_LPARAM(lParam)), scale_.ToLogical(GET_Y_LPARAM(lParam)));
        return message == WM_XBUTTONDOWN ? TRUE : 0;
    default:
        if (message == ScaleChangedMessage()) {
            scale_ = WindowScale(Handle());
            text_.SetScale(scale_);
            PlaceAtScale();
            InvalidateRect(Handle(), nullptr, FALSE);
            return 0;
        }
        break;
    }
    return TWindow::WndProc(message, wParam, lParam);
}

} // namespace zk
