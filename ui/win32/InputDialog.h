#pragma once
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "common/InputDialogModel.h"
#include "common/LineList.h"

namespace zk {

class TDialogWindow;
class TLabel;
class TMaskEdit;

// A click handler of an extra button beside a field; it gets the button.
using TButtonHandler = std::function<void(HWND button)>;

// The program's one input dialog, on the system's controls.
TInputDialogModel& InputDialog();
// The open dialog's window and its edits in field order (none while no
// dialog is open).
TDialogWindow* InputDialogForm();
const std::vector<TMaskEdit*>& InputDialogEdits();
std::vector<const TLabel*> InputDialogLabels();

// The short call of the library (no extra buttons), as the game window
// makes it.
void InputFields(const std::string& caption, const std::vector<std::string>& prompts,
                 const std::vector<std::string>& defaults, const std::vector<std::string>& masks,
                 const std::vector<char>& passwordChars, TLineList& result);
// With extra buttons: a click calls the field's handler with the HWND of
// its button.
void InputFields(const TInputRequest& request, const std::vector<TButtonHandler>& buttonHandlers,
                 TLineList& result);

// Text measured with GDI on a device context holding the program's
// sans-serif.
class TGdiTextMeasure final : public TTextMeasure {
public:
    TSize TextSize(const std::string& text, const TFont& font) override;
};

// A plain message box with an "OK" button and no icon; an empty caption
// means the program title. Returns when the user has closed it.
void ShowMessageBox(const std::string& caption, const std::string& text);

} // namespace zk
