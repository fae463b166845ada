/*
 * Wraps Win32 windows and dialogs in C++ objects and shows them modally at the display's scale.
 * Each object's address is kept in its window's own data, where a static Dispatch finds it and
 * passes messages on through RunHandler. Sizes and places come in logical units and are stored as
 * window properties, and a change of scale lays the window out again from them, not from the
 * present pixels. A modal showing disables the thread's other windows, pumps messages until a flag
 * is set, enables them again and hides the window, which can then be shown another time.
 */
#include "ui/win32/Window.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

#include <commctrl.h>

#include "ui/win32/Fonts.h"
#include "ui/win32/MessageBoxes.h"

namespace zk {

namespace {

constexpr int kIconResource = 1;

// The window about to be modal, and the ones to switch off for it and back on afterwards.
struct TDisabled {
    HWND except;
    std::vector<HWND> windows;
};

// Takes only windows that are visible and enabled, so one that was disabled before is not enabled
// by mistake at the end. Windows owned by the modal one are left out too, since they must keep
// working with it. TRUE keeps the enumeration going.
BOOL CALLBACK CollectEnabled(HWND hwnd, LPARAM lParam) {
    auto* list = reinterpret_cast<TDisabled*>(lParam);
    if (hwnd != list->except && IsWindowVisible(hwnd) && IsWindowEnabled(hwnd) &&
        GetWindow(hwnd, GW_OWNER) != list->except)
        list->windows.push_back(hwnd);
    return TRUE;
}

// A window the system refused to make: the call, and the system's error code,
// which is all there is to tell one cause from another.
[[noreturn]] void WindowRefused(const char* call) {
    throw std::runtime_error(std::string(call) + " failed, error " + std::to_string(GetLastError()));
}


// What a window keeps for a change of scale, in window properties, which go
// with the window: its logical place (a control's) or client size (a
// top-level window's), packed as four 16-bit values, and its logical font.
constexpr const wchar_t* kPlaceProperty = L"ZkLogicalPlace";
constexpr const wchar_t* kClientProperty = L"ZkLogicalClient";
constexpr const wchar_t* kFontProperty = L"ZkLogicalFont";
constexpr const wchar_t* kPictureProperty = L"ZkPicture";
// Together with PictureProc this id names the subclass; removing it takes the same pair.
constexpr UINT_PTR kPictureSubclass = 0x5A4B;

// Each value is clamped to the signed 16-bit range and shifted to its own place, so 40000 is kept
// as 32767. Going through uint16_t keeps a negative value's sign bits out of its neighbours: -5
// becomes 0xFFFB, which the int16_t cast in Unpack turns back into -5.
HANDLE Pack(int a, int b, int c, int d) {
    auto part = [](int v, int shift) {
        return static_cast<uint64_t>(static_cast<uint16_t>(std::clamp(v, -32768, 32767))) << shift;
    };
    return reinterpret_cast<HANDLE>(static_cast<uintptr_t>(part(a, 0) | part(b, 16) | part(c, 32) | part(d, 48)));
}

// A property that is not set reads as zero, just like four packed zeros, so both count as nothing
// kept. The array is then left unfilled, and callers must test the result before they use it.
bool Unpack(HWND hwnd, const wchar_t* property, int (&values)[4]) {
    const auto packed = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(GetPropW(hwnd, property)));
    if (packed == 0) return false;
    for (int i = 0; i < 4; ++i) values[i] = static_cast<int16_t>(static_cast<uint16_t>(packed >> (16 * i)));
    return true;
}

// A function of user32 that older systems lack, or null there.
template <class TFunction>
TFunction User32Function(const char* name) {
    TFunction found = nullptr;
    if (HMODULE user = GetModuleHandleW(L"user32.dll")) {
        const FARPROC p = GetProcAddress(user, name);
        static_assert(sizeof found == sizeof p);
        // The bytes are copied because FARPROC and TFunction are unrelated pointer types; the
        // assertion above makes sure they have one size.
        std::memcpy(&found, &p, sizeof found);
    }
    return found;
}

using TGetDpiForWindow = UINT(WINAPI*)(HWND);

// GetDpiForWindow where the system has it (Windows 10 1607 and later).
TGetDpiForWindow DpiForWindow() {
    // Looked up on the first call only; a null answer is remembered as well.
    static const auto f = User32Function<TGetDpiForWindow>("GetDpiForWindow");
    return f;
}

using TGetSystemMetricsForDpi = int(WINAPI*)(int, UINT);

// GetSystemMetricsForDpi where the system has it; otherwise the system's
// metric at its own scale.
int SystemMetricAt(int index, TDisplayScale scale) {
    static const auto f = User32Function<TGetSystemMetricsForDpi>("GetSystemMetricsForDpi");
    return f != nullptr ? f(index, static_cast<UINT>(scale.Dpi)) : GetSystemMetrics(index);
}

// The picture a picture control was given, for making its copy again at
// another scale, and the scaled copy it shows.
struct TControlPicture {
    // Both bitmaps belong to this record: SetControlPicture replaces Original, ShowPicture
    // replaces Shown, and PictureProc deletes what is left when the control goes.
    HBITMAP Original = nullptr;
    HBITMAP Shown = nullptr;
};

// Returns a new 32-bit bitmap that the caller must delete, or null when there is no picture or the
// system refuses one. A negative height only marks the order of the rows, so its magnitude is
// used. Each side is at least one pixel, because a bitmap without area cannot be made.
HBITMAP ScaledCopy(HBITMAP picture, TDisplayScale scale) {
    BITMAP bm{};
    if (picture == nullptr || GetObjectW(picture, sizeof bm, &bm) == 0) return nullptr;
    const int w = bm.bmWidth, h = bm.bmHeight < 0 ? -bm.bmHeight : bm.bmHeight;
    const int dw = std::max(1, scale.ToDevice(w)), dh = std::max(1, scale.ToDevice(h));
    const BITMAPINFO info = TopDownInfo(dw, dh);
    void* bits = nullptr;
    HBITMAP copy = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (copy == nullptr) return nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, copy);
    DrawPicture(dc, 0, 0, dw, dh, picture);
    // Taken out of the DC before it is handed on, since a bitmap can be selected into only one DC
    // at a time.
    SelectObject(dc, old);
    DeleteDC(dc);
    return copy;
}

// The control gets the new copy before the former one is deleted, so it is not left drawing from a
// dead handle. Without an original the copy is null, and the control is cleared.
void ShowPicture(HWND control, TControlPicture& picture) {
    HBITMAP shown = ScaledCopy(picture.Original, WindowScale(control));
    auto* old = reinterpret_cast<HBITMAP>(
        SendMessageW(control, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(shown)));
    // A control given a 32-bit picture may show a copy of its own.
    if (old != nullptr && old != shown && old != picture.Shown) DeleteObject(old);
    if (picture.Shown != nullptr && picture.Shown != shown) DeleteObject(picture.Shown);
    picture.Shown = shown;
}

// Makes the shown copy again when RescaleChild sends the scale message, and frees the record with
// the control. WM_NCDESTROY is the last message a window receives, so nothing reads the record
// after the delete, and the closing DefSubclassProc call does not touch it.
LRESULT CALLBACK PictureProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                             DWORD_PTR data) {
    auto* picture = reinterpret_cast<TControlPicture*>(data);
    if (message == ScaleChangedMessage()) {
        ShowPicture(hwnd, *picture);
        return 0;
    }
    if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(hwnd, PictureProc, id);
        RemovePropW(hwnd, kPictureProperty);
        if (picture->Original != nullptr) DeleteObject(picture->Original);
        if (picture->Shown != nullptr) DeleteObject(picture->Shown);
        delete picture;
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

// Starts from the logical place and font, so rounding does not add up over several changes of
// scale. The font is set without a redraw because ApplyWindowScale invalidates the window at its
// end. A child without these properties still gets the message, which is how picture controls
// learn of the change.
BOOL CALLBACK RescaleChild(HWND child, LPARAM) {
    int place[4];
    if (Unpack(child, kPlaceProperty, place)) PlaceControl(child, place[0], place[1], place[2], place[3]);
    if (auto* font = static_cast<HFONT>(GetPropW(child, kFontProperty)))
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(ScaledFont(font, WindowScale(child))), FALSE);
    SendMessageW(child, ScaleChangedMessage(), 0, 0);
    return TRUE;
}

} // namespace

HINSTANCE ProgramInstance() { return GetModuleHandleW(nullptr); }

HICON ProgramIcon() {
    static const HICON icon = [] {
        HICON own = LoadIconW(ProgramInstance(), MAKEINTRESOURCEW(kIconResource));
        return own != nullptr ? own : LoadIconW(nullptr, MAKEINTRESOURCEW(32512)); // IDI_APPLICATION
    }();
    return icon;
}

HICON ProgramSmallIcon() {
    // The icon's own small picture, not the big one shrunk by the system.
    static const HICON icon = [] {
        // LR_SHARED leaves the icon in the system's care, so it must not be destroyed here.
        HANDLE own = LoadImageW(ProgramInstance(), MAKEINTRESOURCEW(kIconResource), IMAGE_ICON,
                                GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), LR_SHARED);
        return own != nullptr ? static_cast<HICON>(own) : ProgramIcon();
    }();
    return icon;
}

// The static's initialiser runs once, so this may be called before each window is made. Both
// classes start with DefWindowProcW; TWindow::CreateHandle puts Dispatch in its place window by
// window.
void RegisterWindowClasses() {
    static const bool done = [] {
        WNDCLASSEXW form{};
        form.cbSize = sizeof form;
        form.lpfnWndProc = DefWindowProcW;
        form.hInstance = ProgramInstance();
        form.hIcon = ProgramIcon();
        form.hIconSm = ProgramSmallIcon();
        form.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
        // The system wants a colour index plus one here, so that index 0 can be told from no brush
        // at all.
        form.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        form.lpszClassName = kFormClass;
        RegisterClassExW(&form);
        WNDCLASSEXW pane = form;
        pane.hIcon = nullptr;
        pane.hIconSm = nullptr;
        pane.hCursor = nullptr; // the pane sets its pointer itself
        // Without a brush the default processing does not erase the background, so the pane has to
        // paint its whole area.
        pane.hbrBackground = nullptr;
        pane.lpszClassName = kPaneClass;
        RegisterClassExW(&pane);
        return true;
    }();
    (void)done;
}

void InitCommonControlsOnce() {
    static const bool done = [] {
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
        return InitCommonControlsEx(&controls) != FALSE;
    }();
    (void)done;
}

// --- TWindow -----------------------------------------------------------------

TWindow::~TWindow() {
    if (hwnd_ != nullptr) {
        // Detached first: DestroyWindow sends messages, and Dispatch would otherwise call the
        // virtual WndProc when the derived part of the object is already gone.
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        DestroyWindow(hwnd_);
    }
}

// Messages sent while CreateWindowExW runs, WM_CREATE among them, go to the class's own procedure
// and not to WndProc, so set-up work has to follow this call. A refusal throws before hwnd_ is
// set, which leaves the destructor nothing to destroy.
void TWindow::CreateHandle(DWORD exStyle, const wchar_t* windowClass, const std::wstring& caption,
                           DWORD style, int x, int y, int width, int height, HWND parent,
                           HMENU menu) {
    RegisterWindowClasses();
    HWND hwnd = CreateWindowExW(exStyle, windowClass, caption.c_str(), style, x, y, width, height,
                                parent, menu, ProgramInstance(), this);
    if (hwnd == nullptr) WindowRefused("CreateWindowEx");
    // The messages from now on go to WndProc.
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TWindow::Dispatch));
    hwnd_ = hwnd;
}

LRESULT TWindow::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Only a window without a parent or owner rescales itself here; a child is reached through
    // RescaleChild when its top-level window does so.
    if (message == WM_DPICHANGED && GetParent(hwnd_) == nullptr) {
        ApplyWindowScale(hwnd_, reinterpret_cast<const RECT*>(lParam));
        return 0;
    }
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}

// done becomes true only when WndProc has run to its end. If RunHandler returns without that, the
// message gets the default processing instead of a made-up result of 0.
LRESULT CALLBACK TWindow::Dispatch(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<TWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
    LRESULT result = 0;
    bool done = false;
    RunHandler([&] {
        result = self->WndProc(message, wParam, lParam);
        done = true;
    });
    return done ? result : DefWindowProcW(hwnd, message, wParam, lParam);
}

// --- TDialogWindow -------------------------------------------------------------

TDialogWindow::~TDialogWindow() {
    if (hwnd_ != nullptr) {
        // With the pointer cleared, Dispatch answers FALSE to the messages of the destruction and
        // calls nothing virtual.
        SetWindowLongPtrW(hwnd_, DWLP_USER, 0);
        DestroyWindow(hwnd_);
    }
}

// Must come before AddControl, which needs the dialog as parent. The template has neither a size
// nor WS_VISIBLE: SetClientSize gives the real size, and the dialog stays hidden until it is shown
// modally.
void TDialogWindow::CreateDialogHandle(const std::wstring& caption, int clientWidth,
                                       int clientHeight) {
    RegisterWindowClasses();
    InitCommonControlsOnce();
    // An empty template: no menu, the system's dialog class, no title, no
    // controls; the controls are added in pixels afterwards.
    struct alignas(4) TTemplate {
        DLGTEMPLATE dialog;
        WORD menu, windowClass, title;
    } tpl{};
    tpl.dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    // WM_INITDIALOG arrives during this call with the object as its lParam, and Dispatch stores
    // it; hwnd_ is set only when the call returns.
    hwnd_ = CreateDialogIndirectParamW(ProgramInstance(), &tpl.dialog, nullptr,
                                       &TDialogWindow::Dispatch, reinterpret_cast<LPARAM>(this));
    if (hwnd_ == nullptr) WindowRefused("CreateDialogIndirectParam");
    // The system's dialog class has no icon: each dialog is given the
    // program's, for its caption and the task switcher.
    SendMessageW(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(ProgramIcon()));
    SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(ProgramSmallIcon()));
    SetWindowTextW(hwnd_, caption.c_str());
    SetClientSize(clientWidth, clientHeight);
}

void TDialogWindow::SetClientSize(int width, int height) { SetWindowClientSize(hwnd_, width, height); }

HWND TDialogWindow::AddControl(const wchar_t* windowClass, int id, const std::wstring& text,
                               DWORD style, int x, int y, int width, int height, HFONT font,
                               DWORD exStyle) {
    // The control is created at the scaled place, but the logical one is stored below, so
    // RescaleChild can work it out afresh for another scale.
    const TRect r = WindowScale(hwnd_).ToDevice(TRect{x, y, width, height});
    // For a child window the menu argument carries the control's id, which comes back in
    // WM_COMMAND.
    HWND control = CreateWindowExW(exStyle, windowClass, text.c_str(),
                                   WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style, r.Left, r.Top, r.Width,
                                   r.Height, hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                   ProgramInstance(), nullptr);
    if (control == nullptr) WindowRefused("CreateWindowEx");
    SetPropW(control, kPlaceProperty, Pack(x, y, width, height));
    SetControlFont(control, font);
    return control;
}

void TDialogWindow::SetDefaultButton(int id) {
    defaultId_ = id;
    if (id != 0) SendMessageW(hwnd_, DM_SETDEFID, static_cast<WPARAM>(id), 0);
}

// Returns when done_ has been set or the message loop has ended. A call made while the dialog is
// already showing does nothing, and TLeave clears that mark on every way out, an exception
// included.
void TDialogWindow::ShowModal() {
    if (inModal_) return;
    // Owned by the window it is opened over, so that it stays in front of it.
    HWND owner = GetActiveWindow();
    // A window cannot own itself, hence the test.
    if (owner != hwnd_) SetWindowLongPtrW(hwnd_, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
    inModal_ = true;
    // Reset before FormShow, so that a CloseModal made there is kept and the loop ends at once.
    done_ = false;
    struct TLeave {
        bool& flag;
        ~TLeave() { flag = false; }
    } leave{inModal_};
    RunHandler([this] { FormShow(); });
    // After FormShow, so that a size set there counts.
    CentreOnScreen(hwnd_);
    if (HWND first = GetNextDlgTabItem(hwnd_, nullptr, FALSE))
        SendMessageW(hwnd_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(first), TRUE);
    RunModal(done_, hwnd_, nullptr, true);
}

// Only sets the flag. The loop sees it once the message in hand has been dealt with, and RunModal
// then hides the window without destroying it.
void TDialogWindow::CloseModal() { done_ = true; }

bool TDialogWindow::Message(UINT, WPARAM, LPARAM, INT_PTR&) { return false; }

INT_PTR CALLBACK TDialogWindow::Dispatch(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrW(hwnd, DWLP_USER, lParam);
        return FALSE; // the focus is set when the dialog is shown
    }
    auto* self = reinterpret_cast<TDialogWindow*>(GetWindowLongPtrW(hwnd, DWLP_USER));
    if (self == nullptr) return FALSE;
    INT_PTR result = FALSE;
    // If Proc does not finish, result stays FALSE and the system's dialog handling takes the
    // message.
    RunHandler([&] { result = self->Proc(message, wParam, lParam); });
    return result;
}

// TRUE means handled, FALSE leaves the message to the system's dialog handling. Message is asked
// last, so a derived dialog does not see the closing, scale and button messages answered above it.
INT_PTR TDialogWindow::Proc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CLOSE:
        CloseBox();
        return TRUE;
    case WM_DPICHANGED:
        ApplyWindowScale(hwnd_, reinterpret_cast<const RECT*>(lParam));
        return TRUE;
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        // Esc reaches the dialog as IDCANCEL, an id no control has.
        if (id == IDCANCEL) {
            EscKey();
            return TRUE;
        }
        // Enter without a default button and Esc reach the dialog as IDOK
        // and IDCANCEL; no control has these ids, so they do nothing.
        if (id == IDOK || id == IDCANCEL) return TRUE;
        // BN_CLICKED is 0, which is also the high word of a menu command, so lParam must show that
        // a control sent it. Other notifications, such as an edit's EN_CHANGE, go on to Message.
        if (HIWORD(wParam) == BN_CLICKED && lParam != 0) {
            ButtonClick(id);
            return TRUE;
        }
        break;
    }
    default:
        break;
    }
    INT_PTR result = 0;
    if (!Message(message, wParam, lParam, result)) return FALSE;
    switch (message) {
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
        return result; // the brush itself
    default:
        // The return value of a dialog procedure says only whether the message was handled; the
        // answer itself travels in DWLP_MSGRESULT. The colour messages above are exceptions that
        // return it directly.
        SetWindowLongPtrW(hwnd_, DWLP_MSGRESULT, result);
        return TRUE;
    }
}

// --- Sizes, places and modal showing -----------------------------------------

void KeepWindowClientSize(HWND hwnd, int logicalWidth, int logicalHeight) {
    // Records the size for ApplyWindowScale without resizing the window now.
    SetPropW(hwnd, kClientProperty, Pack(logicalWidth, logicalHeight, 1, 0));
}

void SetWindowClientSize(HWND hwnd, int logicalWidth, int logicalHeight) {
    // Kept as a non-zero value, for the window's next change of scale.
    SetPropW(hwnd, kClientProperty, Pack(logicalWidth, logicalHeight, 1, 0));
    const TDisplayScale scale = WindowScale(hwnd);
    const int width = scale.ToDevice(logicalWidth), height = scale.ToDevice(logicalHeight);
    RECT now{};
    GetClientRect(hwnd, &now);
    // Already the right size: no resize, and so no needless WM_SIZE.
    if (now.right - now.left == width && now.bottom - now.top == height) return;
    const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE));
    const DWORD exStyle = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_EXSTYLE));
    const bool hasMenu = GetMenu(hwnd) != nullptr;
    RECT r{0, 0, width, height};
    AdjustWindowRectEx(&r, style, hasMenu, exStyle);
    SetWindowPos(hwnd, nullptr, 0, 0, r.right - r.left, r.bottom - r.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // A menu bar that wraps onto a second line is taller than the estimate.
    RECT client{};
    GetClientRect(hwnd, &client);
    // What the first try missed is added to the outer size. If 400 was wanted and a wrapped menu
    // left a client height of 380, dh is 20 and the window grows by 20.
    const int dw = width - (client.right - client.left);
    const int dh = height - (client.bottom - client.top);
    if (dw != 0 || dh != 0) {
        RECT outer{};
        GetWindowRect(hwnd, &outer);
        SetWindowPos(hwnd, nullptr, 0, 0, outer.right - outer.left + dw,
                     outer.bottom - outer.top + dh, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// Uses the primary screen's size in pixels: a window 800 wide on a screen of 1920 goes to x = 560.
// One larger than the screen gets a negative place and sticks out equally on both sides.
void CentreOnScreen(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    const int w = r.right - r.left, h = r.bottom - r.top;
    const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    SetWindowPos(hwnd, nullptr, (sw - w) / 2, (sh - h) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// done is a reference because the handlers run from this loop change it. It is tested between
// messages, and GetMessageW waits, so a flag set outside a message is noticed only after the next
// one arrives.
void RunMessagesUntil(const bool& done, HWND window, HACCEL accelerators, bool dialogKeys) {
    MSG msg;
    while (!done) {
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0) {
            // The program is ending: the outer loop must see it too.
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        // An error from GetMessageW ends the loop, since msg holds nothing to dispatch.
        if (got < 0) return;
        // The menu's shortcuts come before the dialog keys. A message that either of them takes
        // must not be dispatched again.
        if (accelerators != nullptr && TranslateAcceleratorW(window, accelerators, &msg)) continue;
        if (dialogKeys && IsDialogMessageW(window, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// Showings can nest, because each one restores only what it disabled. If a dialog over the main
// window opens a second one, the second finds just the first dialog enabled, and on closing
// enables that alone; the main window waits for the first to end.
void RunModal(const bool& done, HWND window, HACCEL accelerators, bool dialogKeys) {
    HWND previous = GetActiveWindow();
    TDisabled disabled{window, {}};
    EnumThreadWindows(GetCurrentThreadId(), CollectEnabled, reinterpret_cast<LPARAM>(&disabled));
    for (HWND w : disabled.windows) EnableWindow(w, FALSE);
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
    RunMessagesUntil(done, window, accelerators, dialogKeys);
    // The windows behind are enabled before this one disappears, so that the
    // system gives the activation back to one of them.
    for (auto it = disabled.windows.rbegin(); it != disabled.windows.rend(); ++it)
        if (IsWindow(*it)) EnableWindow(*it, TRUE);
    ShowWindow(window, SW_HIDE);
    // The window active before may have been destroyed or hidden during the loop, so it is tested
    // before it is brought forward.
    if (previous != nullptr && previous != window && IsWindow(previous) && IsWindowVisible(previous))
        SetForegroundWindow(previous);
}


// Falls back on the screen's scale when the system lacks the function, when there is no window,
// and when the answer is 0, as it is for an invalid handle.
TDisplayScale WindowScale(HWND hwnd) {
    if (TGetDpiForWindow dpiFor = DpiForWindow(); dpiFor != nullptr && hwnd != nullptr) {
        const UINT dpi = dpiFor(hwnd);
        if (dpi != 0) return {static_cast<int>(dpi)};
    }
    return ScreenScale();
}

TDisplayScale ScreenScale() {
    HDC dc = GetDC(nullptr);
    const int dpi = dc != nullptr ? GetDeviceCaps(dc, LOGPIXELSX) : TDisplayScale::kLogicalDpi;
    if (dc != nullptr) ReleaseDC(nullptr, dc);
    return {dpi};
}

void PlaceControl(HWND control, int x, int y, int width, int height) {
    // The new logical place is stored as well, or the next change of scale would put the control
    // back at the old one.
    SetPropW(control, kPlaceProperty, Pack(x, y, width, height));
    const TRect r = WindowScale(control).ToDevice(TRect{x, y, width, height});
    SetWindowPos(control, nullptr, r.Left, r.Top, r.Width, r.Height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// The property keeps the unscaled font and the control gets the scaled one. RescaleChild reads the
// property again, so the font passed here must live as long as the control uses it.
void SetControlFont(HWND control, HFONT font) {
    SetPropW(control, kFontProperty, font);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(ScaledFont(font, WindowScale(control))), FALSE);
}

// Keeps its own copy, so the caller still owns the bitmap it passed. The first call makes the
// record and the subclass that frees it; later calls only exchange the picture. Null clears the
// control.
void SetControlPicture(HWND control, HBITMAP picture) {
    auto* data = static_cast<TControlPicture*>(GetPropW(control, kPictureProperty));
    if (data == nullptr) {
        data = new TControlPicture;
        SetPropW(control, kPictureProperty, data);
        SetWindowSubclass(control, PictureProc, kPictureSubclass, reinterpret_cast<DWORD_PTR>(data));
    }
    auto& shown = *data;
    // This can go before the control is updated, because the control shows the separate scaled
    // copy.
    if (shown.Original != nullptr) DeleteObject(shown.Original);
    shown.Original = picture != nullptr
                         ? static_cast<HBITMAP>(CopyImage(picture, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION))
                         : nullptr;
    ShowPicture(control, shown);
}

// Draws nothing when the picture is null or not a bitmap. At the picture's own size the pixels are
// copied as they are; only another size goes through the stretching.
void DrawPicture(HDC dc, int x, int y, int width, int height, HBITMAP picture) {
    BITMAP bm{};
    if (picture == nullptr || GetObjectW(picture, sizeof bm, &bm) == 0) return;
    const int h = bm.bmHeight < 0 ? -bm.bmHeight : bm.bmHeight;
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, picture);
    if (width == bm.bmWidth && height == h) {
        BitBlt(dc, x, y, width, height, source, 0, 0, SRCCOPY);
    } else {
        // Each device pixel the average of the picture's pixels under it.
        const int oldMode = SetStretchBltMode(dc, HALFTONE);
        POINT origin{};
        // HALFTONE asks for the brush origin to be set after the mode, or brushes may be
        // misaligned. Both are put back below, so the caller's DC keeps its settings.
        SetBrushOrgEx(dc, 0, 0, &origin);
        StretchBlt(dc, x, y, width, height, source, 0, 0, bm.bmWidth, h, SRCCOPY);
        SetBrushOrgEx(dc, origin.x, origin.y, nullptr);
        SetStretchBltMode(dc, oldMode);
    }
    SelectObject(source, old);
    DeleteDC(source);
}

// The system gives one number for this string throughout the session, from a range apart from
// WM_USER and WM_APP, so it does not clash with the controls' own messages.
UINT ScaleChangedMessage() {
    static const UINT message = RegisterWindowMessageW(L"ZorkubikScaleChanged");
    return message;
}

// suggested is the rectangle that comes with WM_DPICHANGED; with null the window stays where it
// is. A kept client size is applied after it, so then only the rectangle's position lasts and the
// size comes from the logical values.
void ApplyWindowScale(HWND hwnd, const RECT* suggested) {
    // The children first, so that a window laying its controls out on
    // WM_SIZE has the last word.
    EnumChildWindows(hwnd, RescaleChild, 0);
    if (suggested != nullptr)
        SetWindowPos(hwnd, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
    int client[4];
    if (Unpack(hwnd, kClientProperty, client)) SetWindowClientSize(hwnd, client[0], client[1]);
    // The caption's icon at the system's small size for the new scale.
    const TDisplayScale scale = WindowScale(hwnd);
    const int side = SystemMetricAt(SM_CXSMICON, scale);
    // When no icon can be loaded the window keeps the one it has.
    if (HANDLE icon = LoadImageW(ProgramInstance(), MAKEINTRESOURCEW(kIconResource), IMAGE_ICON, side, side, LR_SHARED))
        SendMessageW(hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    InvalidateRect(hwnd, nullptr, TRUE);
}

// The negative height puts the top row first in memory. At 32 bits a pixel the rows need no
// padding, so a picture 10 wide takes 40 bytes a row.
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

} // namespace zk
