#pragma once
#include <windows.h>

#include <string>

#include "ui/win32/PlannedDialog.h"

namespace zk {

// The help window, built from its plan. Created once at start-up, after the
// program title is set; shown modally.
class TForm4 : public TPlannedDialog {
public:
    TForm4();

    void Button1Click() { CloseModal(); }
    // The memo's text as stored (Windows-1251, CR LF between lines).
    std::string MemoText() const;

    HWND Image1 = nullptr;
    HWND Memo1 = nullptr;
    HWND Button1 = nullptr;

protected:
    void Act(TDialogAction action) override;
};

} // namespace zk
