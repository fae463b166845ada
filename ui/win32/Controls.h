#pragma once
#include <windows.h>

#include <string>

#include "common/Rect.h"
#include "ui/win32/Window.h"

namespace zk {

// A hint: the text shows beside the control while the pointer rests on it,
// for as long as the system lets a tool tip stay (the program's hint pause,
// bounded by the tool tip's own limit of about 32 s).
void AddHint(HWND control, const std::wstring& text);

// The size of a text in the font: the widest of its lines (CR LF between
// them), including any part of a letter that reaches beyond its advance, and
// a line's height for each line (an empty text has one).
TSize LabelSize(HFONT font, const std::wstring& text);
// The width of one line as a label needs it, in a device context that has
// the font selected.
int LineWidth(HDC dc, const std::wstring& line);
// Draws one line with its top-left corner at (x, y), each letter at the
// place that the measure of the line gives it (drawing on its own may set
// letters a few pixels further apart than the measure says).
void DrawLine(HDC dc, int x, int y, const std::wstring& line, UINT options = 0,
              const RECT* clip = nullptr);

// A label: one or more lines of text (CR LF between them) in a font and a
// colour on the button face, drawn by the label itself, so that it shows
// exactly the text it was measured for. It takes the size of its text. Its
// place and font are logical, shown at its window's scale.
class TLabel : public TWindow {
public:
    TLabel(HWND parent, int x, int y, HFONT font, COLORREF colour = GetSysColor(COLOR_BTNTEXT));
    // The text and the label's new size.
    void SetText(const std::wstring& text);
    const std::wstring& Text() const { return text_; }
    void Move(int x, int y);

protected:
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    HFONT ShownFont() const;
    // The height of a line in the label's font at 96 dots per inch.
    int LinePitch() const;

    std::wstring text_;
    HFONT font_;
    COLORREF colour_;
    int x_, y_;
};

// A picture resource for a picture control (a 24-bit bitmap), or null.
HBITMAP LoadPicture(int id);
// One of the program's pictures by its name in a plan ("help", "splash",
// "photo7"), or null.
HBITMAP LoadPicture(const std::string& name);
// The size of a picture in pixels.
TSize PictureSize(HBITMAP picture);

// A read-only multi-line text box (memo): the text wraps at its width, with
// a vertical scroll bar; taking the focus from the keyboard does not select
// its text; Enter and Esc in it do nothing.
HWND MakeMemo(HWND parent, int id, int x, int y, int width, int height, HFONT font, bool border);
// The memo's colours, for its dialog's WM_CTLCOLORSTATIC: the window colour
// of a text box, which a read-only edit would not have by itself. True (with
// the brush in `brush`) when the message is the memo's.
bool MemoColours(HWND memo, WPARAM wParam, LPARAM lParam, INT_PTR& brush);

// How long a hint stays on the screen, in ms (the program's whole run).
void SetHintHidePause(int ms);

} // namespace zk
