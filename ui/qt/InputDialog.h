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

// The dialog while one is open, none otherwise; it refuses a second dialog.
extern QDialog* InputForm;
// The edits of the open dialog, in field order.
extern std::vector<TMaskEdit*> InputEdits;
// 1 once "OK" has been accepted, 2 otherwise.
extern int InputResult;

// A modal dialog built at run time: one field for each prompt, default text
// or mask (at least one), each a word-wrapped prompt over a masked edit, an
// optional extra button beside the first fields (one per handler), and "OK"
// and "Отмена". On "OK" the result holds one trimmed text per field,
// otherwise it is empty; while a dialog is open the call does nothing.
// Texts are Windows-1251; a password character 0 means none. An empty
// caption means the program title.
void InputFields(const std::string& caption, const std::vector<std::string>& prompts,
                 const std::vector<std::string>& defaults, const std::vector<std::string>& masks,
                 const std::vector<char>& passwordChars,
                 const std::vector<std::string>& buttonCaptions,
                 const std::vector<TButtonHandler>& buttonHandlers, TLineList& result);
void InputFields(const std::string& caption, const std::vector<std::string>& prompts,
                 const std::vector<std::string>& defaults, const std::vector<std::string>& masks,
                 const std::vector<char>& passwordChars, TLineList& result);

// The run-time dialog as the core's models ask for it.
class TInputDialogs final : public TInputScreen {
public:
    void InputFields(const TInputRequest& request, TLineList& result) override;
};

// The handlers of the dialog's "OK" and "Отмена" buttons.
void InputOkClick();
void InputCancelClick();

// A plain message box with an "OK" button and no icon; an empty caption
// means the program title. Returns when the user has closed it.
void ShowMessageBox(const std::string& caption, const std::string& text);

} // namespace zk
