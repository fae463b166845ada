#pragma once
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "common/AboutModel.h"
#include "ui/win32/Window.h"

namespace zk {

// The about window, «О программе...»: the model's texts and the folder of
// the program's files, with a button that opens that folder in Explorer.
// Built once at start-up, shown modally.
class TAboutWindow : public TDialogWindow {
public:
    // openFolder shows a folder (the system's UTF-16 path) in the file
    // manager, true when it could; the program's is Explorer. folder: the
    // model's folder as the system names it.
    using TOpenFolder = std::function<bool(const std::wstring&)>;
    TAboutWindow(TAboutModel model, std::wstring folder, TOpenFolder openFolder = {});

    const TAboutModel& Model() const { return model_; }
    // The controls in the model's order; control i has the id FirstId + i.
    const std::vector<HWND>& Controls() const { return controls_; }
    enum : int { FirstId = 100 };
    // The folder as the file manager is handed it.
    std::wstring FolderPath() const;

protected:
    void FormShow() override;
    void ButtonClick(int id) override;
    void EscKey() override;

private:
    void Act(TAboutAction action);

    TAboutModel model_;
    std::wstring folder_;
    TOpenFolder openFolder_;
    std::vector<HWND> controls_;
};

} // namespace zk
