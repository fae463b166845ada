/*
 * Runs the input dialog in two stages. First the request becomes fields, the prompts are wrapped
 * and measured, the layout is computed from the sizes, and all of it goes into one dialog plan.
 * Then the model hands that plan to its port and blocks in ShowModal, while the click handlers,
 * called meanwhile, set result_ and end the modal state. The edits' texts are read after that and
 * before the dialog is freed. The flags open_ and modal_ keep out a second dialog and clicks that
 * come outside the modal stage.
 */
#include "common/InputDialogModel.h"

#include <algorithm>

#include "common/App.h"
#include "common/Cp1251.h"
#include "common/TextHelpers.h"

namespace zk {

namespace {

constexpr int kMinWidth = 200;
constexpr int kGap = 8;

// An index past the end gives an empty value, so the lists of a request may differ in length
// without a check at each use.
template <typename T>
T Entry(const std::vector<T>& list, size_t i) {
    return i < list.size() ? list[i] : T();
}

} // namespace

TInputPlan PlanInputFields(const TInputRequest& r, const std::string& programTitle) {
    TInputPlan plan;
    plan.Caption = r.Caption.empty() ? programTitle : r.Caption;
    // Password characters do not add fields: two prompts, one mask and three password characters
    // make two fields, and the third character is ignored.
    const size_t n = std::max({size_t{1}, r.Prompts.size(), r.Defaults.size(), r.Masks.size()});
    // Three handlers on two fields give two buttons; a handler without a caption still gets its
    // button, with an empty text.
    const size_t m = std::min(n, r.HandlerCount);
    plan.Fields.resize(n);
    for (size_t i = 0; i < n; ++i)
        plan.Fields[i] = {Entry(r.Prompts, i), Entry(r.Defaults, i), Entry(r.Masks, i),
                          Entry(r.PasswordChars, i)};
    for (size_t k = 0; k < m; ++k) plan.ButtonCaptions.push_back(Entry(r.ButtonCaptions, k));
    return plan;
}

namespace {

bool Blank(char c) { return c == ' ' || c == '\t'; }

bool Digit(char c) { return c >= '0' && c <= '9'; }

// Windows-1251 bytes of the dashes and marks that wrapping treats apart.
constexpr char kEnDash = '\x96', kEmDash = '\x97', kSoftHyphen = '\xAD', kEllipsis = '\x85';

// Whether a line may break between two letters that are not blanks, by the
// rules of the toolkits' word wrapping for the letters of the code page: after
// a hyphen (not before a digit), after an en dash, a soft hyphen, "?", "!",
// "/", "|", "}" and an ellipsis, and before and after an em dash (not
// between two); never before any of those but the em dash.
bool BreakBetween(char before, char after) {
    // Exactly one of the two is an em dash: break. Both are: keep them together.
    if (before == kEmDash || after == kEmDash) return before != after;
    // Testing the later letter first keeps a run of marks whole: "?!" breaks only after the "!".
    // Brackets, commas and the like stand in this list alone, so "a,b" has no break at all.
    for (char c : {'-', kEnDash, kSoftHyphen, '?', '!', '/', '|', '}', kEllipsis, ')', ']', ',', '.', ':', ';'})
        if (after == c) return false;
    // "UTF-8" stays in one piece, while "so-called" may break after its hyphen.
    if (before == '-') return !Digit(after);
    for (char c : {kEnDash, kSoftHyphen, '?', '!', '/', '|', '}', kEllipsis})
        if (before == c) return true;
    return false;
}

// One paragraph (no line break in it) wrapped greedily: the pieces between
// two places where a line may break join a line while it stays within the
// width, its blanks at the end not counted.
void WrapParagraph(const std::string& paragraph, int width, TTextMeasure& measure, const TFont& font,
                   std::vector<std::string>& lines) {
    auto trimmed = [](std::string text) {
        while (!text.empty() && Blank(text.back())) text.pop_back();
        return text;
    };
    std::string line;
    bool lineStarted = false;
    size_t start = 0;
    while (start < paragraph.size() && Blank(paragraph[start])) ++start; // blanks first stay with the first piece
    size_t pieceStart = 0;
    // Running up to size() itself makes the end of the paragraph close the last piece like any
    // other break.
    for (size_t at = start + 1; at <= paragraph.size(); ++at) {
        const bool end = at == paragraph.size();
        if (!end) {
            const char before = paragraph[at - 1], after = paragraph[at];
            // Blanks belong to the piece before them: "ab  cd" is cut only before the "c", into
            // "ab  " and "cd".
            const bool opportunity = Blank(before) ? !Blank(after) : !Blank(after) && BreakBetween(before, after);
            if (!opportunity) continue;
        }
        const std::string piece = paragraph.substr(pieceStart, at - pieceStart);
        // The first piece is taken whatever its width, or a too wide first word would leave an
        // empty line above it. The joined line is measured afresh each time, without its trailing
        // blanks.
        if (!lineStarted || measure.TextSize(trimmed(line + piece), font).Width <= width) {
            line += piece;
        } else {
            lines.push_back(trimmed(line));
            line = piece;
        }
        lineStarted = true;
        pieceStart = at;
    }
    // Also reached when the loop never ran: an empty or all-blank paragraph still gives one empty
    // line, which keeps blank lines of the text.
    lines.push_back(trimmed(line));
}

} // namespace

std::vector<std::string> WrapPrompt(const std::string& text, int width, TTextMeasure& measure,
                                    const TFont& font) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find_first_of("\r\n", start);
        WrapParagraph(text.substr(start, end == std::string::npos ? std::string::npos : end - start), width,
                      measure, font, lines);
        if (end == std::string::npos) break;
        // CR LF counts as one break: in "a\r\nb" the break is at 1 and the next paragraph starts
        // at 3. A text that ends in a break gives a last empty line, as substr accepts a start
        // equal to the size.
        start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
    return lines;
}

std::string JoinWrapped(const std::vector<std::string>& lines) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) text += (i ? "\n" : "") + lines[i];
    return text;
}

// Works downwards, then outwards. One label of 300 by 13, edits 21 high, buttons of 75 by 25 and
// no extra button: label at 8, edit from 29 to 50, client width 316, "OK" at 79 and "Отмена" at
// 162, both at 58, client height 91.
TInputLayout LayoutInputFields(const TInputMeasures& measures, size_t buttonCount) {
    TInputLayout l;
    const size_t n = std::max<size_t>(measures.Labels.size(), 1);
    const size_t m = std::min(n, buttonCount);
    int w = kMinWidth;
    for (size_t i = 0; i < n; ++i) {
        const TSize label = Entry(measures.Labels, i);
        const int top = i == 0 ? kGap : l.Edits[i - 1].Bottom() + kGap;
        l.Labels.push_back({kGap, top, label.Width, label.Height});
        w = std::max(w, label.Width);
        l.Edits.push_back({kGap, l.Labels[i].Bottom() + kGap, 0, measures.EditHeight});
    }
    // The width is known only after the last label, and the extra buttons below are placed from
    // the edits' right side, so this has to come between the two loops.
    for (TRect& edit : l.Edits) edit.Width = w;
    for (size_t k = 0; k < m; ++k) {
        const TRect& edit = l.Edits[k];
        l.Buttons.push_back({edit.Right() + kGap, edit.Top - 4, measures.Button.Width,
                             measures.Button.Height});
        // Widens the client area but no longer the edits. With edits of 200 the button spans 216
        // to 291, w becomes 283 and the client 299, which leaves the usual gap at the right.
        w = std::max(w, l.Buttons[k].Right() - kGap);
    }
    l.Client.Width = w + 2 * kGap;
    l.Ok = {l.Client.Width / 2 - measures.Button.Width - 4, l.Edits.back().Bottom() + kGap,
            measures.Button.Width, measures.Button.Height};
    l.Cancel = {l.Client.Width / 2 + 4, l.Ok.Top, measures.Button.Width, measures.Button.Height};
    l.Client.Height = l.Ok.Bottom() + kGap;
    return l;
}

bool InputAccepted(const std::vector<std::string>& editTexts) {
    // Nothing is trimmed here, so a single blank is enough to be accepted.
    return std::any_of(editTexts.begin(), editTexts.end(),
                       [](const std::string& t) { return !t.empty(); });
}

std::string InputEmptyMessage() { return W("Пожалуйста, введите требуемые данные!"); }

void FillInputResult(TLineList& result, bool accepted, const std::vector<std::string>& editTexts) {
    // Cleared before the test, so a cancelled dialog leaves no lines of an earlier use. When
    // accepted, line i belongs to field i, since empty texts are added too.
    result.Clear();
    if (!accepted) return;
    for (const std::string& text : editTexts) result.Add(TrimSpaces(text));
}

TDialogPlan InputDialogPlan(const TInputRequest& request, const std::string& programTitle,
                            TTextMeasure& measure, int editHeight) {
    const TInputPlan fields = PlanInputFields(request, programTitle);
    TDialogPlan plan;
    plan.Name = "InputForm";
    plan.Caption = fields.Caption;
    plan.FontPixels = InputDialogFont.Pixels;
    plan.CloseBox = TDialogAction::Close;
    plan.EscKey = TDialogAction::None;
    std::vector<std::string> labelTexts;
    TInputMeasures measures;
    for (const TInputField& field : fields.Fields) {
        // The same wrapped text is measured here and shown by the label later, so the label's
        // bounds fit it.
        labelTexts.push_back(JoinWrapped(WrapPrompt(field.Prompt, InputLabelWrapWidth, measure, InputDialogFont)));
        measures.Labels.push_back(measure.TextSize(labelTexts.back(), InputDialogFont));
    }
    measures.EditHeight = editHeight;
    const TInputLayout layout = LayoutInputFields(measures, fields.ButtonCaptions.size());
    plan.Client = layout.Client;
    // The returned reference is good only until the next add, because growing the list may move
    // its controls.
    auto add = [&plan](TControlKind kind, std::string name, const TRect& bounds, std::string text) -> TDialogControl& {
        TDialogControl& c = plan.Controls.emplace_back();
        c.Kind = kind;
        c.Name = std::move(name);
        c.Bounds = bounds;
        c.Text = std::move(text);
        return c;
    };
    for (size_t i = 0; i < fields.Fields.size(); ++i) {
        TDialogControl& edit = add(TControlKind::MaskEdit, "InputEdit" + std::to_string(i), layout.Edits[i],
                                   fields.Fields[i].DefaultText);
        edit.Mask = fields.Fields[i].Mask;
        edit.PasswordChar = fields.Fields[i].PasswordChar;
    }
    for (size_t k = 0; k < fields.ButtonCaptions.size(); ++k)
        add(TControlKind::Button, "InputButton" + std::to_string(k), layout.Buttons[k], fields.ButtonCaptions[k]);
    TDialogControl& ok = add(TControlKind::Button, "InputOk", layout.Ok, "OK");
    ok.Default = true;
    ok.Action = TDialogAction::ApplyAndClose;
    add(TControlKind::Button, "InputCancel", layout.Cancel, W("Отмена")).Action = TDialogAction::Close;
    for (size_t i = 0; i < fields.Fields.size(); ++i)
        add(TControlKind::Label, "InputLabel" + std::to_string(i), layout.Labels[i], labelTexts[i]);
    plan.Focus = "InputEdit0";
    return plan;
}

void TInputDialogModel::InputFields(const TInputRequest& request, TLineList& result) {
    if (open_) return;
    const TDialogPlan plan = InputDialogPlan(request, ApplicationTitle(), port_.Measure(), port_.EditHeight(InputDialogFont));

    // Whatever ends the call, the dialog goes and a next one may open.
    struct TRelease {
        TInputDialogModel& model;
        ~TRelease() {
            if (model.open_) model.port_.FreeDialog();
            model.open_ = false;
            model.modal_ = false;
        }
    } release{*this};
    // Set before MakeDialog, so that the release above also calls FreeDialog when making the
    // dialog throws.
    open_ = true;
    port_.MakeDialog(plan);
    // An earlier accepted dialog leaves 1 here, and InputOkClick would then take empty edits as
    // accepted.
    result_ = 2;
    modal_ = true;
    port_.ShowModal();
    modal_ = false;
    // The texts must be read here: the dialog is freed as soon as this function is left.
    FillInputResult(result, result_ == 1, port_.EditTexts());
}

void TInputDialogModel::InputOkClick() {
    if (!modal_) return;
    if (InputAccepted(port_.EditTexts())) result_ = 1;
    // Still 2 means that all edits are empty; modal_ stays true, so the player can type and press
    // "OK" again.
    if (result_ == 2) {
        port_.MessageBox(ApplicationTitle(), InputEmptyMessage());
        return;
    }
    // Cleared before EndModal, so a further click that arrives while the dialog closes returns at
    // once.
    modal_ = false;
    port_.EndModal();
}

void TInputDialogModel::InputCancelClick() {
    // result_ needs no change below: an accepted "OK" has cleared modal_, so past this test it is
    // still 2.
    if (!modal_) return;
    modal_ = false;
    port_.EndModal();
}

std::string NamePromptCaption() { return W("Ввод имени"); }
std::string NamePromptText() { return W("В поле ввода введите Ваше имя:"); }
std::string NamePromptMask() { return ">c<ccccccccccccccccc"; }

std::string InputText(TInputScreen& screen, const std::string& caption, const std::string& prompt,
                      const std::string& defaultText, const std::string& mask, char passwordChar) {
    TLineList list;
    // No button captions and no handlers: only "OK" and "Отмена" are asked for. A cancelled dialog
    // and a call refused because one is open both leave this new list empty, so the caller cannot
    // tell them apart.
    screen.InputFields({caption, {prompt}, {defaultText}, {mask}, {passwordChar}, {}, 0}, list);
    return GetLine(list, 0);
}

std::string AskPlayerName(TInputScreen& screen) {
    return InputText(screen, NamePromptCaption(), NamePromptText(), "", NamePromptMask(), 0);
}

} // namespace zk
