#pragma once
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "common/AboutModel.h"
#include "ui/win32/PlannedDialog.h"

namespace zk {

// The about window, built from its model's plan, with the folder of the
// program's files as the system names it and a button that opens that folder
// in Explorer. Built once at start-up, shown modally.
class TAboutWindow : public TPlannedDialog, private TAboutScreen {
public:
    // openFolder shows a folder (the system's UTF-16 path) in the file
    // manager, true when it could; the program's is Explorer.
    using TOpenFolder = std::function<bool(const std::wstring&)>;
    TAboutWindow(TAboutModel model, std::wstring folder, TOpenFolder openFolder = {});

    const TAboutModel& Model() const { return model_; }
    // The controls in the model's order.
    const std::vector<HWND>& Controls() const { return controls_; }
    // The folder as the file manager is handed it.
    std::wstring FolderPath() const { return folder_; }

protected:
    void Act(TDialogAction action) override { model_.Act(action, *this, *this); }

private:
    // TAboutScreen.
    bool ShowFolder() override { return openFolder_(folder_); }
    void ShowError(const std::string& text) override;

    TAboutModel model_;
    std::wstring folder_;
    TOpenFolder openFolder_;
    std::vector<HWND> controls_;
};

} // namespace zk
