#pragma once
#include <string>
#include <vector>

#include "common/DialogPlan.h"
#include "common/Rect.h"
#include "common/TextMeasure.h"

namespace zk {

// What the input dialog needs of a front-end. The front-end makes the
// window from its plan, forwards its buttons to the dialog's model, and ends
// the modal showing when the model says so.
class TInputDialogPort {
public:
    virtual ~TInputDialogPort() = default;
    virtual TTextMeasure& Measure() = 0;
    // The platform's default height of an edit in the font.
    virtual int EditHeight(const TFont& font) = 0;
    // Makes the dialog and its controls from the plan InputDialogPlan gives,
    // hidden, centred on the screen. "OK" (ApplyAndClose) goes to
    // InputOkClick, "Отмена" and the close box (Close) to InputCancelClick;
    // the extra buttons (no action) to the caller's handlers.
    virtual void MakeDialog(const TDialogPlan& plan) = 0;
    // The edits' texts as the edits give them, in field order.
    virtual std::vector<std::string> EditTexts() = 0;
    // Shows the dialog modally and returns once EndModal has been called.
    virtual void ShowModal() = 0;
    virtual void EndModal() = 0;
    // Frees the dialog with all its controls.
    virtual void FreeDialog() = 0;
    // The plain message box of the library, with no owner window.
    virtual void MessageBox(const std::string& caption, const std::string& text) = 0;
};

} // namespace zk
