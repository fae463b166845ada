#pragma once
#include <windows.h>

#include "ui/win32/PlannedDialog.h"

namespace zk {

class TParamsDialog;

// The parameters dialog's screen on Windows: built from the dialog's plan,
// its edits filled from the model when it opens and handed to the model's
// apply step on "Применить" or "OK". Created once at start-up, shown
// modally.
class TForm3 : public TPlannedDialog {
public:
    explicit TForm3(TParamsDialog& model);

    // Puts the current settings into the edits; a settings file read only
    // now may show its conversion error.
    void FormShow() override;
    // The apply step; may throw EConvertError (an edit with too many digits).
    void Button3Click();
    // Apply, then close.
    void Button1Click();
    // Close.
    void Button2Click();

    HWND Button1, Button2, Button3;
    HWND Edit1, Edit2, Edit3, Edit4, Edit5;

protected:
    void Act(TDialogAction action) override;

private:
    TParamsDialog& model_;
};

} // namespace zk
