#pragma once
#include <string>
#include <vector>

#include "common/Rect.h"
#include "common/TextMeasure.h"

namespace zk {

struct TInputField;

// The run-time input dialog as the core lays it out for a front-end: the
// caption, the font, every control's text and place. The labels' texts are
// already wrapped, lines separated by '\n'; a front-end shows them as they
// are, unwrapped. Tab order: the edits, the extra buttons, "OK", "Отмена";
// "OK" is the default button, and no button answers Esc.
struct TInputDialogView {
    std::string Caption;
    TFont Font;
    TSize Client;
    std::vector<std::string> LabelTexts;
    std::vector<TRect> Labels;
    std::vector<TInputField> Fields; // each edit's mask, password character and default text
    std::vector<TRect> Edits;
    std::vector<std::string> ButtonCaptions; // the extra buttons, one per field at most
    std::vector<TRect> Buttons;
    std::string OkCaption;
    TRect Ok;
    std::string CancelCaption;
    TRect Cancel;
};

// What the input dialog needs of a front-end. The front-end makes the
// window, forwards "OK" to InputOkClick and "Отмена" and the close box to
// InputCancelClick of the dialog's model, and ends the modal showing when
// the model says so.
class TInputDialogPort {
public:
    virtual ~TInputDialogPort() = default;
    virtual TTextMeasure& Measure() = 0;
    // The platform's default height of an edit in the font.
    virtual int EditHeight(const TFont& font) = 0;
    // Makes the dialog and its controls, hidden, centred on the screen.
    virtual void MakeDialog(const TInputDialogView& view) = 0;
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
