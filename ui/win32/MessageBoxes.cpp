#include "ui/win32/MessageBoxes.h"

#include <windows.h>


#include "common/App.h"
#include "common/Cp1251.h"
#include "common/WindowTexts.h"
#include "ui/win32/WinText.h"
#include "ui/win32/Window.h"

namespace zk {

void SystemMessageBox(const std::string& caption, const std::string& text, bool errorIcon) {
    // The box's buttons are the common controls' own, as in every dialog.
    InitCommonControlsOnce();
    // Task-modal: every window of the program is disabled while the box is
    // up, so that no second box can be opened from the window behind it.
    MessageBoxW(nullptr, ToWide(text).c_str(), ToWide(caption).c_str(),
                MB_OK | MB_TASKMODAL | (errorIcon ? MB_ICONERROR : 0));
}

void ShowErrorBox(const std::string& message) {
    ShowErrorBoxThrough(message, [](const std::string& caption, const std::string& text) {
        SystemMessageBox(caption, text, true);
    });
}

void RunHandler(const std::function<void()>& handler) { RunShowingErrors(handler, ShowErrorBox); }

} // namespace zk
