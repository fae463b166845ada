#include "ui/win32/FieldPane.h"

#include <windowsx.h>

#include <algorithm>

#include "ui/win32/Controls.h"
#include "ui/win32/Fonts.h"
#include "ui/win32/WinText.h"

namespace zk {

namespace {

COLORREF ToColorRef(TColor c) { return RGB((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF); }

// A 32-bit picture with rows from top to bottom, as the field keeps them.
BITMAPINFO TopDownInfo(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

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
    DeleteDC(dc);
    return touched;
}

TFieldPane::TFieldPane(HWND parent, const TGameSettings& settings, TPointerHandler moved,
                       TPointerHandler pressed)
    : field_(settings, &text_), moved_(std::move(moved)), pressed_(std::move(pressed)) {
    CreateHandle(0, kPaneClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, 0, 0, parent);
}

void TFieldPane::SetFieldBounds(int left, int top, int width, int height) {
    if (width != field_.Width() || height != field_.Height() || field_.Data() == nullptr) {
        field_.Resize(width, height);
        field_.TakeDirty(); // a resized window is painted whole anyway
        InvalidateRect(Handle(), nullptr, FALSE);
    }
    SetWindowPos(Handle(), nullptr, left, top, field_.Width(), field_.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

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
    // The rows of the rectangle, given as a picture of their own, so that no
    // reading of the source's y coordinate is involved.
    const int h = r.Bottom - r.Top;
    const BITMAPINFO info = TopDownInfo(field_.Width(), h);
    SetDIBitsToDevice(dc, r.Left, r.Top, static_cast<DWORD>(r.Right - r.Left), static_cast<DWORD>(h),
                      r.Left, 0, 0, static_cast<UINT>(h),
                      pixels + static_cast<std::ptrdiff_t>(r.Top) * field_.Width(), &info,
                      DIB_RGB_COLORS);
}

bool TFieldPane::PointerOver() const {
    POINT p{};
    return GetCursorPos(&p) && WindowFromPoint(p) == Handle();
}

void TFieldPane::SetPointerHidden(bool hidden) {
    pointerHidden_ = hidden;
    if (PointerOver()) SetCursor(hidden ? nullptr : LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)));
}

LRESULT TFieldPane::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(Handle(), &ps);
        ShowPixels(dc, {ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right, ps.rcPaint.bottom});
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
        if (moved_) moved_(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_XBUTTONDOWN:
        if (pressed_) pressed_(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return message == WM_XBUTTONDOWN ? TRUE : 0;
    default:
        break;
    }
    return TWindow::WndProc(message, wParam, lParam);
}

} // namespace zk
