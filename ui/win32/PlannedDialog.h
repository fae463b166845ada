#pragma once
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "common/DialogPlan.h"
#include "ui/win32/Controls.h"
#include "ui/win32/Window.h"

namespace zk {

// A dialog built from its plan: labels, edits and buttons named, placed and
// ordered as the plan says. A button's action, and the close box's, goes to
// Act; the texts of the edits, in plan order, are read and set here.
class TPlannedDialog : public TDialogWindow, public TDialogScreen {
public:
    explicit TPlannedDialog(const TDialogPlan& plan);

    // TDialogScreen.
    std::vector<std::string> EditTexts() const override;
    void SetEditTexts(const std::vector<std::string>& texts) override;
    void CloseDialog() override { CloseModal(); }
    // A control's window by its name in the plan; null when there is none.
    HWND Control(const std::string& name) const;
    // A label by its name in the plan; null when there is none.
    TLabel* Label(const std::string& name) const;

protected:
    // Carries out a button's action; it runs as the button's handler.
    virtual void Act(TDialogAction action) = 0;
    void ButtonClick(int id) override;
    void CloseBox() override { Act(closeBox_); }

private:
    struct TBuilt {
        std::string Name;
        TControlKind Kind;
        TDialogAction Action;
        HWND Window;
    };
    TDialogAction closeBox_;
    std::vector<TBuilt> controls_;
    std::vector<HWND> edits_;
    std::vector<std::pair<std::string, std::unique_ptr<TLabel>>> labels_;
};

} // namespace zk
