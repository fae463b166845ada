#include "ui/win32/Unit4.h"

#include "common/HelpWindowPlan.h"
#include "ui/win32/WinText.h"

namespace zk {

TForm4::TForm4()
    : TPlannedDialog(HelpWindowPlan()), Image1(Control("Image1")), Memo1(Control("Memo1")),
      Button1(Control("Button1")) {}

std::string TForm4::MemoText() const {
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(Memo1)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(Memo1, text.data(), static_cast<int>(text.size()))));
    return FromWide(text);
}

void TForm4::Act(TDialogAction action) {
    if (action == TDialogAction::Close) CloseModal();
}

} // namespace zk
