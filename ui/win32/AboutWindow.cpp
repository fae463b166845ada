#include "ui/win32/AboutWindow.h"

#include <shellapi.h>

#include "common/App.h"
#include "ui/win32/MessageBoxes.h"

namespace zk {

namespace {

// Explorer shows the folder; the path goes as the file to open, never
// through a command line, so no character in it can do anything else.
bool OpenInExplorer(const std::wstring& folder) {
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"explore", folder.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    return result > 32;
}

} // namespace

TAboutWindow::TAboutWindow(TAboutModel model, std::wstring folder, TOpenFolder openFolder)
    : TPlannedDialog(model.Plan()), model_(std::move(model)), folder_(std::move(folder)),
      openFolder_(std::move(openFolder)) {
    if (!openFolder_) openFolder_ = OpenInExplorer;
    for (const TDialogControl& c : model_.Plan().Controls) controls_.push_back(Control(c.Name));
    // The folder as the system names it, which Windows-1251 may not hold.
    if (HWND edit = Control("Edit1")) SetWindowTextW(edit, folder_.c_str());
}

void TAboutWindow::ShowError(const std::string& text) { SystemMessageBox(ApplicationTitle(), text, true); }

} // namespace zk
