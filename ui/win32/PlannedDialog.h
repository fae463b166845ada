#pragma once
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "common/DialogPlan.h"
#include "ui/win32/Controls.h"
#include "ui/win32/Window.h"

namespace zk {

class TMaskEdit;

// A dialog built from its plan: labels, edits, masked edits, memos, pictures and buttons
// named, placed and ordered as the plan says. A button's action, the close
// box's and Esc's goes to Act; the texts of the edits, in plan order, are read
// and set here.
class TPlannedDialog : public TDialogWindow, public TDialogScreen {
public:
    explicit TPlannedDialog(const TDialogPlan& plan);
    ~TPlannedDialog() override;

    // TDialogScreen.
    std::vector<std::string> EditTexts() const override;
    void SetEditTexts(const std::vector<std::string>& texts) override;
    void CloseDialog() override { CloseModal(); }
    // A control's window by its name in the plan; null when there is none.
    HWND Control(const std::string& name) const;
    // A label by its name in the plan; null when there is none.
    TLabel* Label(const std::string& name) const;
    // The picture control `name` shows the program's picture `picture` at its
    // own size.
    void SetPicture(const std::string& name, const std::string& picture);

    // The masked edits, in plan order.
    const std::vector<TMaskEdit*>& MaskEdits() const { return maskEditList_; }

protected:
    // Carries out a button's action; it runs as the button's handler.
    virtual void Act(TDialogAction action) = 0;
    void ButtonClick(int id) override;
    void CloseBox() override { Act(closeBox_); }
    void EscKey() override;
    // Gives the focus to the default button, where there is one.
    void FormShow() override;
    bool Message(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) override;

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
    TDialogAction escKey_ = TDialogAction::None;
    HWND defaultButton_ = nullptr;
    std::vector<HWND> memos_;
    std::vector<HBITMAP> pictures_;
    TMaskEdit* MaskEditOf(HWND edit) const;
    std::vector<std::unique_ptr<TMaskEdit>> maskEdits_;
    std::vector<TMaskEdit*> maskEditList_;
    HWND firstFocus_ = nullptr; // the first control that takes the focus
    HWND opening_ = nullptr;    // the plan's opening focus, where it names one
};

} // namespace zk
