#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "common/LineList.h"
#include "common/Rect.h"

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

// What shows the run-time input dialog: each front-end's own, without extra
// buttons. It fills the result as FillInputResult does, and does nothing
// while a dialog is open.
class TInputScreen {
public:
    virtual ~TInputScreen() = default;
    virtual void InputFields(const TInputRequest& request, TLineList& result) = 0;
};

// One field: its trimmed text, or the empty text.
std::string InputText(TInputScreen& screen, const std::string& caption, const std::string& prompt,
                      const std::string& defaultText, const std::string& mask, char passwordChar);
// The player's name, trimmed, or the empty text.
std::string AskPlayerName(TInputScreen& screen);

} // namespace zk
