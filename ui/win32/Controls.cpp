#include "ui/win32/Controls.h"

#include <commctrl.h>

#include <algorithm>
#include <map>
#include <vector>

#include "ui/win32/Fonts.h"
#include "ui/win32/Resources.h"

namespace zk {

namespace {

int& HintPause() {
    static int pause = 2500;
    return pause;
}

// One tool tip window for each top-level window with hints.
HWND ToolTipOf(HWND window) {
    static std::map<HWND, HWND> tips;
    auto it = tips.find(window);
    if (it != tips.end() && IsWindow(it->second)) return it->second;
    InitCommonControlsOnce();
    HWND tip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                               WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    // The longest time a tool tip accepts is 32767 ms.
    SendMessageW(tip, TTM_SETDELAYTIME, TTDT_AUTOPOP, MAKELPARAM(std::clamp(HintPause(), 0, 32767), 0));
    SendMessageW(tip, TTM_SETMAXTIPWIDTH, 0, 600);
    tips[window] = tip;
    return tip;
}

// The memo's answer to the dialog keys: no select-all on focus; Enter and Esc
// do nothing in it (a multi-line edit would press the default button on
// Enter and close its dialog on Esc).
LRESULT CALLBACK MemoProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                          DWORD_PTR) {
    switch (message) {
    case WM_GETDLGCODE: {
        LRESULT code = DefSubclassProc(hwnd, message, wParam, lParam);
        // Without this flag the dialog manager no longer selects the whole text when the memo gets
        // the focus by Tab.
        code &= ~static_cast<LRESULT>(DLGC_HASSETSEL);
        const auto* msg = reinterpret_cast<const MSG*>(lParam);
        if (msg != nullptr && msg->message == WM_KEYDOWN) {
            // Claiming Enter brings it to this procedure, where WM_KEYDOWN drops it, instead of
            // letting the dialog press its default button.
            if (msg->wParam == VK_RETURN) code |= DLGC_WANTMESSAGE;
            // Esc goes to the dialog, where it does nothing.
            if (msg->wParam == VK_ESCAPE) code &= ~static_cast<LRESULT>(DLGC_WANTALLKEYS | DLGC_WANTMESSAGE);
        }
        return code;
    }
    case WM_KEYDOWN:
        if (wParam == VK_RETURN || wParam == VK_ESCAPE) return 0;
        break;
    case WM_CHAR:
        // The character message is posted separately from the key message, so swallowing the key
        // alone would still let the character through. 0x1B is Esc.
        if (wParam == '\r' || wParam == 0x1B) return 0;
        break;
    default:
        break;
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

// The text's lines, without their breaks.
std::vector<std::wstring> Lines(const std::wstring& text) {
    std::vector<std::wstring> lines;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(L"\r\n", start);
        // Empty lines are kept: "a\r\n\r\nb" gives "a", "" and "b", and a text ending in a break
        // gives a last empty line. Empty text gives one empty line, so the result is never empty.
        lines.push_back(text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start));
        if (end == std::wstring::npos) return lines;
        start = end + 2;
    }
}

} // namespace

// The pause is read when a tool tip window is created, so it must be set before the first
// AddHint() for a window; existing tips keep their old time.
void SetHintHidePause(int ms) { HintPause() = ms; }

int LineWidth(HDC dc, const std::wstring& line) {
    if (line.empty()) return 0;
    SIZE size{};
    GetTextExtentPoint32W(dc, line.c_str(), static_cast<int>(line.size()), &size);
    // A last letter drawn beyond its advance would be cut off by the label.
    ABC abc{};
    // A negative abcC is the part of the letter that sticks out past its advance, and subtracting
    // it widens the result: 50 with an abcC of -2 becomes 52. Where the call fails, as for fonts
    // that are not TrueType, the plain width stands.
    if (GetCharABCWidthsW(dc, line.back(), line.back(), &abc) && abc.abcC < 0) size.cx -= abc.abcC;
    return size.cx;
}

void DrawLine(HDC dc, int x, int y, const std::wstring& line, UINT options, const RECT* clip) {
    const int n = static_cast<int>(line.size());
    std::vector<INT> ends(line.size() + 1, 0), advances(line.size() + 1, 0);
    SIZE size{};
    if (n > 0) GetTextExtentExPointW(dc, line.c_str(), n, 0, nullptr, ends.data(), &size);
    // GDI returns running totals, while ExtTextOutW wants the step for each letter: totals of 7,
    // 12, 20 become steps of 7, 5, 8. Passing them pins the letters to the measured positions. An
    // empty line passes no steps, but the call is still made so that options and clip take effect.
    for (int i = 0; i < n; ++i) advances[static_cast<size_t>(i)] = ends[static_cast<size_t>(i)] - (i > 0 ? ends[static_cast<size_t>(i - 1)] : 0);
    ExtTextOutW(dc, x, y, options, clip, line.c_str(), static_cast<UINT>(n), n > 0 ? advances.data() : nullptr);
}

TSize LabelSize(HFONT font, const std::wstring& text) {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    TSize size{0, 0};
    // The width is that of the widest line and the height grows with each line: three lines at a
    // tmHeight of 13 give 39. Empty text still counts as one line, with no width.
    for (const std::wstring& line : Lines(text)) {
        size.Width = std::max(size.Width, LineWidth(dc, line));
        size.Height += tm.tmHeight;
    }
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return size;
}

TLabel::TLabel(HWND parent, int x, int y, HFONT font, COLORREF colour)
    : font_(font), colour_(colour), x_(x), y_(y) {
    const TDisplayScale scale = WindowScale(parent);
    CreateHandle(0, kPaneClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, scale.ToDevice(x),
                 scale.ToDevice(y), 0, 0, parent);
    SetText(L"");
}

int TLabel::LinePitch() const {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font_);
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return tm.tmHeight;
}

HFONT TLabel::ShownFont() const { return ScaledFont(font_, WindowScale(Handle())); }

void TLabel::SetText(const std::wstring& text) {
    text_ = text;
    // As wide as its lines in the font they are drawn in, at the window's
    // scale; as tall as its lines at 96 dots per inch, scaled, so that a
    // label takes the height its window's layout gave it at any scale.
    const TSize size{LabelSize(ShownFont(), text_).Width,
                     WindowScale(Handle()).ToDevice(static_cast<int>(Lines(text_).size()) * LinePitch())};
    SetWindowPos(Handle(), nullptr, 0, 0, size.Width, size.Height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(Handle(), nullptr, TRUE);
}

void TLabel::Move(int x, int y) {
    x_ = x;
    y_ = y;
    const TDisplayScale scale = WindowScale(Handle());
    SetWindowPos(Handle(), nullptr, scale.ToDevice(x), scale.ToDevice(y), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT TLabel::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(Handle(), &ps);
        RECT client{};
        GetClientRect(Handle(), &client);
        FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
        HGDIOBJ old = SelectObject(dc, ShownFont());
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, colour_);
        const TDisplayScale scale = WindowScale(Handle());
        const int pitch = LinePitch();
        int row = 0;
        for (const std::wstring& line : Lines(text_)) DrawLine(dc, 0, scale.ToDevice(row++ * pitch), line);
        SelectObject(dc, old);
        EndPaint(Handle(), &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_NCHITTEST:
        return HTTRANSPARENT; // clicks go to the window below
    default:
        if (message == ScaleChangedMessage()) {
            SetText(text_);
            Move(x_, y_);
            return 0;
        }
        break;
    }
    return TWindow::WndProc(message, wParam, lParam);
}

void AddHint(HWND control, const std::wstring& text) {
    // The control must already be inside its final top-level window, since that decides which tool
    // tip window serves it.
    HWND window = GetAncestor(control, GA_ROOT);
    HWND tip = ToolTipOf(window);
    TOOLINFOW info{};
    info.cbSize = sizeof info;
    // The flags say that uId is a window handle and let the tool tip watch that control's mouse
    // messages itself, with no relaying by the dialog.
    info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    info.hwnd = window;
    info.uId = reinterpret_cast<UINT_PTR>(control);
    std::wstring copy = text;
    info.lpszText = copy.data();
    SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
}

HBITMAP LoadPicture(int id) {
    // The bitmap is not loaded as shared, so the caller owns it and must delete it. A failed load
    // gives null.
    return static_cast<HBITMAP>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id),
                                           IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
}

HBITMAP LoadPicture(const std::string& name) {
    static const std::map<std::string, int> ids{{"help", ZK_PICTURE_HELP},     {"splash", ZK_PICTURE_SPLASH},
                                                {"photo1", ZK_PICTURE_PHOTO1}, {"photo6", ZK_PICTURE_PHOTO6},
                                                {"photo7", ZK_PICTURE_PHOTO7}};
    const auto id = ids.find(name);
    return id != ids.end() ? LoadPicture(id->second) : nullptr;
}

TSize PictureSize(HBITMAP picture) {
    BITMAP bm{};
    if (picture == nullptr || GetObjectW(picture, sizeof bm, &bm) == 0) return {0, 0};
    // A negative height marks a bitmap stored top row first, so the sign is dropped: -120 counts
    // as 120. A null or unreadable bitmap has size 0 by 0.
    return {bm.bmWidth, bm.bmHeight < 0 ? -bm.bmHeight : bm.bmHeight};
}

HWND MakeMemo(HWND parent, int id, int x, int y, int width, int height, HFONT font, bool border) {
    HWND memo = CreateWindowExW(border ? WS_EX_CLIENTEDGE : 0, L"EDIT", L"",
                                WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | WS_CLIPSIBLINGS |
                                    ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | ES_LEFT,
                                0, 0, 0, 0, parent,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                GetModuleHandleW(nullptr), nullptr);
    PlaceControl(memo, x, y, width, height);
    SetControlFont(memo, font);
    SetWindowSubclass(memo, MemoProc, 1, 0);
    return memo;
}

bool MemoColours(HWND memo, WPARAM wParam, LPARAM lParam, INT_PTR& brush) {
    if (reinterpret_cast<HWND>(lParam) != memo) return false;
    HDC dc = reinterpret_cast<HDC>(wParam);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    // The brush fills the area around the text and SetBkColor() the area behind the letters, so
    // both need the same colour. System colour brushes must not be deleted.
    brush = reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_WINDOW));
    return true;
}

} // namespace zk
