#pragma once
#include <windows.h>

#include <functional>
#include <vector>

#include "game/PixelField.h"
#include "ui/win32/Window.h"

namespace zk {

// Writes the field's texts into its pixels with GDI, in the windows' face
// at a size in points at 96 dpi, with letters of two colours. At another
// display scale each text is drawn once more at the scaled font, in device
// pixels, to be shown in place of the field's own pixels for as long as
// these stay as the text left them.
class TGdiFieldText : public TFieldTextRenderer {
public:
    TFieldRect RenderText(TPixelField& field, int32_t x, int32_t y, const std::string& text,
                          TColor fontColour, TColor backColour, int32_t size) override;

    // A text drawn at the display scale: the field's pixels it left (the
    // logical rectangle) and its device pixels (the device rectangle).
    struct TShownText {
        TFieldRect Logical, Device;
        std::vector<uint32_t> LogicalPixels, DevicePixels;
    };
    void SetScale(TDisplayScale scale);
    // The texts drawn since the scale was set; the caller drops those whose
    // field pixels changed.
    std::vector<TShownText>& Shown() { return shown_; }

private:
    TDisplayScale scale_;
    std::vector<TShownText> shown_;
};

// The playing field, Label1: a child window that shows the in-memory picture
// of the field and reports pointer movement and presses (any button) in field
// pixels. The field is logical: at another display scale each of its pixels
// is shown as the device pixels over it (nearest neighbour, so that cube
// edges stay sharp), and the pointer's device pixel is turned back into the
// field pixel shown there. The picture outlives the system's repaints; it is cleared by the
// game and whenever the field takes a new size.
class TFieldPane : public TWindow {
public:
    using TPointerHandler = std::function<void(int x, int y)>;
    // The cell size is the settings' delta.
    TFieldPane(HWND parent, const TGameSettings& settings, TPointerHandler moved, TPointerHandler pressed);

    // The field view the game paints through.
    TPixelField& View() { return field_; }
    // New bounds in the parent, logical; a new size gives a white picture.
    void SetFieldBounds(int left, int top, int width, int height);
    // Paints what has been recorded and puts on the screen the part that
    // changed since the last call. The window calls it once per handler.
    void Flush();
    // The pointer over the field: invisible, or the arrow.
    void SetPointerHidden(bool hidden);
    bool PointerHidden() const { return pointerHidden_; }

protected:
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void ShowPixels(HDC dc, const TFieldRect& rect);
    void ShowScaled(HDC dc, const TFieldRect& rect);
    void PlaceAtScale();
    bool PointerOver() const;

    TGdiFieldText text_;
    TPixelField field_;
    TPointerHandler moved_;
    TPointerHandler pressed_;
    bool pointerHidden_ = false;
    int left_ = 0, top_ = 0; // logical
    TDisplayScale scale_;
    // The field's column shown in each device column.
    std::vector<int> columns_;
    std::vector<uint32_t> rows_;
};

} // namespace zk
