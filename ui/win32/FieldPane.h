#pragma once
#include <windows.h>

#include <functional>

#include "game/PixelField.h"
#include "ui/win32/Window.h"

namespace zk {

// Writes the field's texts into its pixels with GDI, in the windows' face
// at a size in points at 96 dpi, with letters of two colours.
class TGdiFieldText : public TFieldTextRenderer {
public:
    TFieldRect RenderText(TPixelField& field, int32_t x, int32_t y, const std::string& text,
                          TColor fontColour, TColor backColour, int32_t size) override;
};

// The playing field, Label1: a child window that shows the in-memory picture
// of the field and reports pointer movement and presses (any button) in field
// pixels. The picture outlives the system's repaints; it is cleared by the
// game and whenever the field takes a new size.
class TFieldPane : public TWindow {
public:
    using TPointerHandler = std::function<void(int x, int y)>;
    // The cell size is the settings' delta.
    TFieldPane(HWND parent, const TGameSettings& settings, TPointerHandler moved, TPointerHandler pressed);

    // The field view the game paints through.
    TPixelField& View() { return field_; }
    // New bounds in the parent; a new size gives a white picture.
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
    bool PointerOver() const;

    TGdiFieldText text_;
    TPixelField field_;
    TPointerHandler moved_;
    TPointerHandler pressed_;
    bool pointerHidden_ = false;
};

} // namespace zk
