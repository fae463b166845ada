#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "common/InputDialogPort.h"
#include "common/LineList.h"
#include "common/Rect.h"
#include "common/TextMeasure.h"

namespace zk {

// The run-time input dialog, without its window: which fields and buttons it
// has, where each control goes, when "OK" is accepted and what the caller
// gets back. A front-end builds the controls from the plan, measures the
// prompts with its own font, places everything as the layout says, shows the
// dialog modally and hands the edits' texts to the two rules at the end.

// What a caller describes. A list shorter than the number of fields has no
// entry for the later fields; the handlers themselves are the front-end's,
// only their number counts here.
struct TInputRequest {
    std::string Caption; // empty: the program title
    std::vector<std::string> Prompts;
    std::vector<std::string> Defaults;
    std::vector<std::string> Masks;
    std::vector<char> PasswordChars; // 0: none
    std::vector<std::string> ButtonCaptions;
    size_t HandlerCount = 0;
};

struct TInputField {
    std::string Prompt;
    std::string DefaultText;
    std::string Mask;
    char PasswordChar = 0;
};

// The dialog's caption and its n fields (at least one: the most of the
// prompts, default texts and masks) with the captions of its m extra buttons
// (one per handler, at most one per field).
struct TInputPlan {
    std::string Caption;
    std::vector<TInputField> Fields;
    std::vector<std::string> ButtonCaptions;
};
TInputPlan PlanInputFields(const TInputRequest& request, const std::string& programTitle);

// Labels are word-wrapped at this width; the front-end measures each prompt
// so wrapped (a word wider than it keeps a line of its own) and hands in the
// size of the wrapped lines.
constexpr int InputLabelWrapWidth = 700;

// The text broken into the lines that wrapping at `width` gives: the text's
// own line breaks (CR LF, a lone CR or LF) stay; a line takes words while it
// stays within the width, the blanks that end it not counted; a word wider
// than the width keeps a line of its own. The blanks that end a wrapped line
// are left out; those that begin a paragraph stay.
std::vector<std::string> WrapPrompt(const std::string& text, int width, TTextMeasure& measure,
                                    const TFont& font);
// Those lines as one text, '\n' between them.
std::string JoinWrapped(const std::vector<std::string>& lines);

// The dialog's font: 8 points at 96 dots per inch.
constexpr TFont InputDialogFont{11};

struct TInputMeasures {
    std::vector<TSize> Labels; // one per field
    int EditHeight = 0;        // the front-end's default edit height
    TSize Button{75, 25};      // the front-end's default button size
};

// Every control's place and size: labels and edits in field order, the extra
// buttons beside the first edits, "OK" and "Отмена" centred at the bottom.
// The edits are as wide as the widest label, and at least 200 pixels.
struct TInputLayout {
    std::vector<TRect> Labels;
    std::vector<TRect> Edits;
    std::vector<TRect> Buttons;
    TRect Ok;
    TRect Cancel;
    TSize Client;
};
TInputLayout LayoutInputFields(const TInputMeasures& measures, size_t buttonCount);

// The dialog as a plan ("InputForm"), its prompts wrapped and measured in
// the dialog's font, edits of the given height: in tab order the masked
// edits "InputEdit0".., the extra buttons "InputButton0".. (no action),
// "InputOk" (the default button, ApplyAndClose) and "InputCancel" (Close),
// then the labels "InputLabel0".. holding the wrapped lines. The focus opens
// in the first edit; the close box is "Отмена", and Esc does nothing.
TDialogPlan InputDialogPlan(const TInputRequest& request, const std::string& programTitle,
                            TTextMeasure& measure, int editHeight);

// "OK" is accepted when any edit's text, as the edit gives it, is not empty;
// otherwise the dialog shows InputEmptyMessage() and stays open.
bool InputAccepted(const std::vector<std::string>& editTexts);
std::string InputEmptyMessage();

// The caller's result once the dialog has closed: one trimmed text per edit
// when "OK" was accepted (empty texts too), nothing otherwise.
void FillInputResult(TLineList& result, bool accepted, const std::vector<std::string>& editTexts);

// The player's name prompt: its caption, prompt and mask (one capital, then
// small letters, 18 positions of any character).
std::string NamePromptCaption();
std::string NamePromptText();
std::string NamePromptMask();

// The run-time input dialog itself, one for the whole program, on its
// front-end's port: it lays the dialog out, shows it modally, judges "OK"
// and "Отмена", and refuses a second dialog while one is open.
class TInputDialogModel {
public:
    explicit TInputDialogModel(TInputDialogPort& port) : port_(port) {}
    TInputDialogModel(const TInputDialogModel&) = delete;
    TInputDialogModel& operator=(const TInputDialogModel&) = delete;

    // On "OK" the result holds one trimmed text per field, otherwise it is
    // empty; while a dialog is open the call does nothing, the result left
    // as it was. An empty caption means the program title.
    void InputFields(const TInputRequest& request, TLineList& result);
    // "OK": accepted when any edit holds a text; otherwise the message box,
    // and the dialog stays open.
    void InputOkClick();
    // "Отмена" and the close box: the dialog closes, nothing accepted.
    void InputCancelClick();

    // A dialog is open (from its making until it has been freed).
    bool InputForm() const { return open_; }
    // 1 once "OK" has been accepted, 2 otherwise.
    int InputResult() const { return result_; }

private:
    TInputDialogPort& port_;
    bool open_ = false;
    bool modal_ = false;
    int result_ = 2;
};

// What shows the run-time input dialog: each front-end's own, without extra
// buttons. It fills the result as FillInputResult does, and does nothing
// while a dialog is open.
class TInputScreen {
public:
    virtual ~TInputScreen() = default;
    virtual void InputFields(const TInputRequest& request, TLineList& result) = 0;
};

// The name prompt's and the library's calls going to a dialog's model.
class TInputDialogs final : public TInputScreen {
public:
    explicit TInputDialogs(TInputDialogModel& model) : model_(model) {}
    void InputFields(const TInputRequest& request, TLineList& result) override { model_.InputFields(request, result); }

private:
    TInputDialogModel& model_;
};

// One field: its trimmed text, or the empty text.
std::string InputText(TInputScreen& screen, const std::string& caption, const std::string& prompt,
                      const std::string& defaultText, const std::string& mask, char passwordChar);
// The player's name, trimmed, or the empty text.
std::string AskPlayerName(TInputScreen& screen);

} // namespace zk
