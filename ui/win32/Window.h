#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "common/DisplayScale.h"

namespace zk {

// The program's module, its icon, and the window classes of the front-end:
// kFormClass for top-level windows (the button-face background, the
// program's icon), kPaneClass for child windows that paint themselves.
HINSTANCE ProgramInstance();
HICON ProgramIcon();
// The program's icon at the system's small size, for captions.
HICON ProgramSmallIcon();
inline constexpr const wchar_t* kFormClass = L"ZorkubikForm";
inline constexpr const wchar_t* kPaneClass = L"ZorkubikPane";
void RegisterWindowClasses();
// The common controls' classes, registered on the first call: the library
// is loaded only once a dialog, a control of its own or a message box is
// made, not for the splash and the game window, which need neither.
void InitCommonControlsOnce();

// A window of one of the front-end's classes whose messages reach WndProc.
// An exception that escapes a message handler is shown in the error box and
// the program goes on. The window is destroyed with the object.
class TWindow {
public:
    TWindow() = default;
    TWindow(const TWindow&) = delete;
    TWindow& operator=(const TWindow&) = delete;
    virtual ~TWindow();

    HWND Handle() const { return hwnd_; }

protected:
    void CreateHandle(DWORD exStyle, const wchar_t* windowClass, const std::wstring& caption,
                      DWORD style, int x, int y, int width, int height, HWND parent,
                      HMENU menu = nullptr);
    // By default the system's handling.
    virtual LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam);

private:
    static LRESULT CALLBACK Dispatch(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    HWND hwnd_ = nullptr;
};

// A dialog window (the system's dialog class, built without a template
// resource), for windows with controls: Tab and Shift+Tab walk the tab
// order, Enter presses the default button, or the focused button when there
// is no default one. Esc calls EscKey(), which does nothing unless a window
// says otherwise, and the close box calls CloseBox(). Controls get their
// places in client pixels.
class TDialogWindow {
public:
    TDialogWindow() = default;
    TDialogWindow(const TDialogWindow&) = delete;
    TDialogWindow& operator=(const TDialogWindow&) = delete;
    virtual ~TDialogWindow();

    HWND Handle() const { return hwnd_; }
    // Shows the window modally and returns when CloseModal has been called.
    void ShowModal();
    bool InModal() const { return inModal_; }

protected:
    // A hidden dialog with a fixed frame and only the close box in its
    // caption bar, of the given client size.
    void CreateDialogHandle(const std::wstring& caption, int clientWidth, int clientHeight);
    void SetClientSize(int width, int height);
    // A child control of a system class with its id, text and bounds, in the
    // given font.
    HWND AddControl(const wchar_t* windowClass, int id, const std::wstring& text, DWORD style,
                    int x, int y, int width, int height, HFONT font, DWORD exStyle = 0);
    // The push button that Enter presses wherever the focus is (but on
    // another button); 0 for none.
    void SetDefaultButton(int id);
    // Ends the modal showing.
    void CloseModal();

    // Called when the modal showing begins, before the window appears.
    virtual void FormShow() {}
    // A button click, by control id.
    virtual void ButtonClick(int id) { (void)id; }
    // The close box or the system menu's close command: closes by default.
    virtual void CloseBox() { CloseModal(); }
    // Esc, wherever the focus is in the window: nothing by default.
    virtual void EscKey() {}
    // Other messages; true when handled, with the result in `result`.
    virtual bool Message(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result);

private:
    static INT_PTR CALLBACK Dispatch(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR Proc(UINT message, WPARAM wParam, LPARAM lParam);
    HWND hwnd_ = nullptr;
    int defaultId_ = 0;
    bool inModal_ = false;
    bool done_ = false;
};

// The client size (logical, shown at the window's scale) made the window's
// size for its styles (and a menu bar), keeping the window's top-left corner.
void SetWindowClientSize(HWND hwnd, int width, int height);
// The logical client size the window takes again at its next change of
// scale, the window not sized now: for the size a player gave a window.
void KeepWindowClientSize(HWND hwnd, int width, int height);
// The window placed with its frame in the middle of the primary screen.
void CentreOnScreen(HWND hwnd);

// Runs the thread's messages until `done` is true. Keys go through the
// accelerator table (when given) of `window`, and through the dialog keys of
// `window` when it is a dialog.
void RunMessagesUntil(const bool& done, HWND window, HACCEL accelerators, bool dialogKeys);
// A modal showing: every other enabled top-level window of the thread is
// disabled until `done` is true, then enabled again, `window` hidden and the
// window that was active before activated again.
void RunModal(const bool& done, HWND window, HACCEL accelerators, bool dialogKeys);

// --- The display scale ---------------------------------------------------------
// Windows are laid out in logical pixels (96 dots per inch) and shown at
// their monitor's scale: the functions above that take sizes and places take
// logical ones. A window moved to a monitor of another scale lays itself out
// again (WM_DPICHANGED): its controls, fonts and pictures, then its own size.

// The scale of the window's monitor where the system tells it per window,
// otherwise the screen's.
TDisplayScale WindowScale(HWND hwnd);
// The screen's scale, for a window not made yet.
TDisplayScale ScreenScale();
// A child control placed at a logical rectangle of its parent's client area,
// in device pixels at the parent's scale; the logical place stays with the
// control for a later change of scale.
void PlaceControl(HWND control, int x, int y, int width, int height);
// The control's font (one of SansSerifFont's, given at 96 dots per inch) at
// its window's scale, again at each change of scale.
void SetControlFont(HWND control, HFONT font);
// A picture control's picture: a copy of `picture` smoothly scaled to the
// control's window's scale, made again at each change of scale. The control
// owns the copies; the caller keeps `picture`.
void SetControlPicture(HWND control, HBITMAP picture);
// The header of a 32-bit picture with its rows from top to bottom.
BITMAPINFO TopDownInfo(int width, int height);
// The picture drawn into the device rectangle, smoothly scaled to it.
void DrawPicture(HDC dc, int x, int y, int width, int height, HBITMAP picture);
// The message each child window of the front-end's own classes receives after
// its window's scale changed, to lay itself out again.
UINT ScaleChangedMessage();
// The window and its children laid out again at the window's new scale, in
// the system's suggested frame (may be null).
void ApplyWindowScale(HWND hwnd, const RECT* suggested);

} // namespace zk
