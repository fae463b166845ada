#pragma once
#include <functional>
#include <string>
#include <vector>

#include "common/InputDialogModel.h"
#include "common/LineList.h"

class QDialog;
class QPushButton;

namespace zk {

class TMaskEdit;

// A click handler of an extra button beside a field; it gets the button.
using TButtonHandler = std::function<void(QPushButton*)>;

// The program's one input dialog, on Qt's widgets.
TInputDialogModel& InputDialog();
// The open dialog's window and its edits in field order (none while no
// dialog is open).
QDialog* InputDialogForm();
const std::vector<TMaskEdit*>& InputDialogEdits();

// The program's dialog with the extra buttons beside its first fields, each
// calling its handler with the QPushButton clicked.
void InputFields(const TInputRequest& request, const std::vector<TButtonHandler>& buttonHandlers,
                 TLineList& result);
// The library's short call: no extra buttons.
void InputFields(const std::string& caption, const std::vector<std::string>& prompts,
                 const std::vector<std::string>& defaults, const std::vector<std::string>& masks,
                 const std::vector<char>& passwordChars, TLineList& result);

// Text measured with Qt's metrics of the program's sans-serif.
class TQtTextMeasure final : public TTextMeasure {
public:
    TSize TextSize(const std::string& text, const TFont& font) override;
};

// A plain message box with an "OK" button and no icon; an empty caption
// means the program title. Returns when the user has closed it.
void ShowMessageBox(const std::string& caption, const std::string& text);

} // namespace zk
