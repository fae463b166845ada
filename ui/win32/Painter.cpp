/*
 * Draws a laid-out display list with GDI in a fixed order: filled rectangles, then pictures, then
 * lines, then texts, so that a later kind lies over an earlier one. Rectangles, lines and texts
 * keep their logical coordinates and rely on a world transform; pictures are placed by device
 * coordinates worked out from the same scale, with the transform taken off meanwhile. Brushes,
 * pens and pictures are made and deleted item by item, while the fonts come from SansSerifFont and
 * are not deleted here.
 */
#include "ui/win32/Painter.h"

#include <vector>

#include "common/DisplayList.h"
#include "ui/win32/Controls.h"
#include "ui/win32/Fonts.h"
#include "ui/win32/Resources.h"
#include "ui/win32/WinText.h"
#include "ui/win32/Window.h"

namespace zk {

namespace {
// The list holds colours as 0xRRGGBB, while a COLORREF has red in its lowest byte: 0xFF8000
// becomes RGB(255, 128, 0), stored as 0x000080FF.
COLORREF ToColour(uint32_t rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }
RECT ToRect(const TRect& r) { return {r.Left, r.Top, r.Right(), r.Bottom()}; }

// Draws in logical pixels from here on where the scale is not the system's
// own; false where the device context takes no transform.
bool ToLogical(HDC dc, TDisplayScale scale) {
    // SetWorldTransform works only in the advanced graphics mode, so that is set first; the
    // context stays in this mode afterwards.
    if (scale.Unscaled() || SetGraphicsMode(dc, GM_ADVANCED) == 0) return false;
    // With a Dpi one and a half times kLogicalDpi the factor is 1.5, and the logical point (10,
    // 20) lands on the device point (15, 30).
    const auto factor = static_cast<FLOAT>(scale.Dpi) / TDisplayScale::kLogicalDpi;
    const XFORM toDevice{factor, 0, 0, factor, 0, 0};
    return SetWorldTransform(dc, &toDevice) != 0;
}
} // namespace

HBITMAP LoadNamedPicture(const std::string& name) {
    static const struct {
        const char* Name;
        int Id;
    } kPictures[] = {{"splash", ZK_PICTURE_SPLASH},
                     {"help", ZK_PICTURE_HELP},
                     {"photo1", ZK_PICTURE_PHOTO1},
                     {"photo6", ZK_PICTURE_PHOTO6},
                     {"photo7", ZK_PICTURE_PHOTO7}};
    for (const auto& p : kPictures)
        if (name == p.Name) return LoadPicture(p.Id);
    return nullptr;
}

void PaintDisplayList(HDC dc, const TDisplayList& list, TDisplayScale scale) {
    bool transformed = ToLogical(dc, scale);
    for (const TScreenRect& r : list.Rects) {
        HBRUSH brush = CreateSolidBrush(ToColour(r.Colour));
        const RECT box = ToRect(r.Rect);
        FillRect(dc, &box, brush);
        DeleteObject(brush);
    }
    if (!list.Pictures.empty()) {
        // The pictures at their device size, each device pixel the average
        // of the picture's pixels under it.
        if (transformed) ModifyWorldTransform(dc, nullptr, MWT_IDENTITY);
        for (const TScreenPicture& p : list.Pictures) {
            HBITMAP picture = LoadNamedPicture(p.Name);
            const TRect box = scale.ToDevice(p.Rect);
            DrawPicture(dc, box.Left, box.Top, box.Width, box.Height, picture);
            if (picture != nullptr) DeleteObject(picture);
        }
        // Lines and texts still come in logical pixels, so the transform is put back; the new
        // result decides whether the end has one to take off.
        if (transformed) transformed = ToLogical(dc, scale);
    }
    for (const TScreenLine& line : list.Lines) {
        std::vector<POINT> points;
        for (const TPoint& p : line.Points) points.push_back({p.X, p.Y});
        HPEN pen = CreatePen(PS_SOLID, line.Width, ToColour(line.Colour));
        HGDIOBJ old = SelectObject(dc, pen);
        Polyline(dc, points.data(), static_cast<int>(points.size()));
        // The pen has to leave the context before it is deleted, as GDI does not delete an object
        // that is still selected.
        SelectObject(dc, old);
        DeleteObject(pen);
    }
    if (!list.Texts.empty()) {
        const int oldMode = SetBkMode(dc, TRANSPARENT);
        // Selecting the first text's font serves to get hold of the font that was there before;
        // the loop selects the right one for each text.
        HGDIOBJ oldFont = SelectObject(dc, SansSerifFont(list.Texts.front().Pixels));
        for (const TScreenText& t : list.Texts) {
            SelectObject(dc, SansSerifFont(t.Pixels, t.Bold));
            SetTextColor(dc, ToColour(t.Colour));
            RECT box = ToRect(t.Box);
            const UINT align = t.Align == TTextAlign::Left    ? DT_LEFT
                               : t.Align == TTextAlign::Right ? DT_RIGHT
                                                              : DT_CENTER;
            const std::wstring text = ToWide(t.Text);
            // DT_VCENTER works only together with DT_SINGLELINE, and DT_NOPREFIX shows an
            // ampersand as it is instead of underlining the next letter.
            DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box,
                      align | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
        }
        SelectObject(dc, oldFont);
        SetBkMode(dc, oldMode);
    }
    // Copying from the context afterwards must not be scaled again.
    if (transformed) ModifyWorldTransform(dc, nullptr, MWT_IDENTITY);
}

} // namespace zk
