#include "ui/win32/Window.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include <commctrl.h>

#include "ui/win32/MessageBoxes.h"

namespace zk {

namespace {

constexpr int kIconResource = 1;

struct TDisabled {
    HWND except;
    std::vector<HWND> windows;
};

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
        HANDLE own = LoadImageW(ProgramInstance(), MAKEINTRESOURCEW(kIconResource), IMAGE_ICON,
                                GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), LR_SHARED);
        return own != nullptr ? static_cast<HICON>(own) : ProgramIcon();
    }();
    return icon;
}

void RegisterWindowClasses() {
    static const bool done = [] {
        WNDCLASSEXW form{};
        form.cbSize = sizeof form;
        form.lpfnWndProc = DefWindowProcW;
        form.hInstance = ProgramInstance();
        form.hIcon = ProgramIcon();
        form.hIconSm = ProgramSmallIcon();
        form.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
        form.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        form.lpszClassName = kFormClass;
        RegisterClassExW(&form);
        WNDCLASSEXW pane = form;
        pane.hIcon = nullptr;
        pane.hIconSm = nullptr;
        pane.hCursor = nullptr; // the pane sets its pointer itself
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
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        DestroyWindow(hwnd_);
    }
}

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
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}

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
        SetWindowLongPtrW(hwnd_, DWLP_USER, 0);
        DestroyWindow(hwnd_);
    }
}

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
    HWND control = CreateWindowExW(exStyle, windowClass, text.c_str(),
                                   WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style, x, y, width,
                                   height, hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                   ProgramInstance(), nullptr);
    if (control == nullptr) WindowRefused("CreateWindowEx");
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return control;
}

void TDialogWindow::SetDefaultButton(int id) {
    defaultId_ = id;
    if (id != 0) SendMessageW(hwnd_, DM_SETDEFID, static_cast<WPARAM>(id), 0);
}

void TDialogWindow::ShowModal() {
    if (inModal_) return;
    // Owned by the window it is opened over, so that it stays in front of it.
    HWND owner = GetActiveWindow();
    if (owner != hwnd_) SetWindowLongPtrW(hwnd_, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
    inModal_ = true;
    done_ = false;
    struct TLeave {
        bool& flag;
        ~TLeave() { flag = false; }
    } leave{inModal_};
    RunHandler([this] { FormShow(); });
    CentreOnScreen(hwnd_);
    if (HWND first = GetNextDlgTabItem(hwnd_, nullptr, FALSE))
        SendMessageW(hwnd_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(first), TRUE);
    RunModal(done_, hwnd_, nullptr, true);
}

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
    RunHandler([&] { result = self->Proc(message, wParam, lParam); });
    return result;
}

INT_PTR TDialogWindow::Proc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CLOSE:
        CloseBox();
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
        SetWindowLongPtrW(hwnd_, DWLP_MSGRESULT, result);
        return TRUE;
    }
}

// --- Sizes, places and modal showing -----------------------------------------

void SetWindowClientSize(HWND hwnd, int width, int height) {
    RECT now{};
    GetClientRect(hwnd, &now);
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
    const int dw = width - (client.right - client.left);
    const int dh = height - (client.bottom - client.top);
    if (dw != 0 || dh != 0) {
        RECT outer{};
        GetWindowRect(hwnd, &outer);
        SetWindowPos(hwnd, nullptr, 0, 0, outer.right - outer.left + dw,
                     outer.bottom - outer.top + dh, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void CentreOnScreen(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    const int w = r.right - r.left, h = r.bottom - r.top;
    const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    SetWindowPos(hwnd, nullptr, (sw - w) / 2, (sh - h) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void RunMessagesUntil(const bool& done, HWND window, HACCEL accelerators, bool dialogKeys) {
    MSG msg;
    while (!done) {
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0) {
            // The program is ending: the outer loop must see it too.
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        if (got < 0) return;
        if (accelerators != nullptr && TranslateAcceleratorW(window, accelerators, &msg)) continue;
        if (dialogKeys && IsDialogMessageW(window, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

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
    if (previous != nullptr && previous != window && IsWindow(previous) && IsWindowVisible(previous))
        SetForegroundWindow(previous);
}

} // namespace zk
