#include "ui/win32/MessageBoxes.h"

#include <windows.h>

#include <string_view>

#include "common/App.h"
#include "common/Cp1251.h"
#include "common/WindowTexts.h"
#include "ui/win32/WinText.h"
#include "ui/win32/Window.h"

namespace zk {

namespace {

// The system's message box has no icon of its own: the box is given the
// program's, for its caption and the task switcher, when it is first
// activated, the first window of the dialog class activated on this thread
// while the hook is set; the hook then removes itself.
HHOOK boxIconHook = nullptr;

LRESULT CALLBACK GiveBoxTheProgramIcon(int code, WPARAM wParam, LPARAM lParam) {
    const HHOOK hook = boxIconHook;
    if (code == HCBT_ACTIVATE) {
        const HWND box = reinterpret_cast<HWND>(wParam);
        wchar_t className[16] = {};
        GetClassNameW(box, className, 16);
        if (std::wstring_view(className) == L"#32770") {
            SendMessageW(box, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(ProgramIcon()));
            SendMessageW(box, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(ProgramSmallIcon()));
            UnhookWindowsHookEx(hook);
            boxIconHook = nullptr;
        }
    }
    return CallNextHookEx(hook, code, wParam, lParam);
}

} // namespace

void SystemMessageBox(const std::string& caption, const std::string& text, bool errorIcon) {
    // The box's buttons are the common controls' own, as in every dialog.
    InitCommonControlsOnce();
    const bool ownsHook = boxIconHook == nullptr;
    if (ownsHook) boxIconHook = SetWindowsHookExW(WH_CBT, GiveBoxTheProgramIcon, nullptr, GetCurrentThreadId());
    // Task-modal: every window of the program is disabled while the box is
    // up, so that no second box can be opened from the window behind it.
    MessageBoxW(nullptr, ToWide(text).c_str(), ToWide(caption).c_str(),
                MB_OK | MB_TASKMODAL | (errorIcon ? MB_ICONERROR : 0));
    // A box the system refused to show leaves the hook set.
    if (ownsHook && boxIconHook != nullptr) {
        UnhookWindowsHookEx(boxIconHook);
        boxIconHook = nullptr;
    }
}

void ShowErrorBox(const std::string& message) {
    ShowErrorBoxThrough(message, [](const std::string& caption, const std::string& text) {
        SystemMessageBox(caption, text, true);
    });
}

void RunHandler(const std::function<void()>& handler) { RunShowingErrors(handler, ShowErrorBox); }

} // namespace zk
