#include "ui/win32/InputDialog.h"

#include <algorithm>
#include <memory>

#include "common/App.h"
#include "common/Cp1251.h"
#include "common/InputDialogModel.h"
#include "ui/win32/Controls.h"
#include "ui/win32/Fonts.h"
#include "ui/win32/MaskEdit.h"
#include "ui/win32/MessageBoxes.h"
#include "ui/win32/WinText.h"
#include "ui/win32/Window.h"

namespace zk {

TDialogWindow* InputForm = nullptr;
std::vector<TMaskEdit*> InputEdits;
int InputResult = 2;

namespace {

enum : int { kOkId = 100, kCancelId = 101, kFirstEditId = 200, kFirstButtonId = 1000 };

// The dialog of one call: its controls go with it.
class TInputDialog : public TDialogWindow {
public:
    TInputDialog(const std::string& caption, std::vector<TButtonHandler> handlers)
        : handlers_(std::move(handlers)) {
        CreateDialogHandle(ToWide(caption), 216, 100);
    }
    using TDialogWindow::AddControl;
    using TDialogWindow::SetClientSize;
    using TDialogWindow::SetDefaultButton;
    using TDialogWindow::CloseModal;

    std::vector<std::unique_ptr<TMaskEdit>> Edits;
    std::vector<std::unique_ptr<TLabel>> Labels;

protected:
    void ButtonClick(int id) override {
        if (id == kOkId) {
            InputOkClick();
        } else if (id == kCancelId) {
            InputCancelClick();
        } else if (id >= kFirstButtonId && static_cast<size_t>(id - kFirstButtonId) < handlers_.size()) {
            const TButtonHandler& handler = handlers_[static_cast<size_t>(id - kFirstButtonId)];
            if (handler) handler(GetDlgItem(Handle(), id));
        }
    }
    // The close box is "Отмена".
    void CloseBox() override { InputCancelClick(); }

private:
    std::vector<TButtonHandler> handlers_;
};

// The prompt broken into the lines that wrapping at 700 pixels gives: words
// join a line while it stays within the width, a word wider than that has a
// line of its own, and the prompt's own line breaks stay. The label shows
// exactly these lines, unwrapped, so that no word can fall out of it.
std::vector<std::wstring> WrapPrompt(HDC dc, const std::wstring& prompt) {
    std::vector<std::wstring> lines;
    size_t start = 0;
    for (;;) {
        const size_t end = prompt.find(L"\r\n", start);
        const std::wstring paragraph = prompt.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
        std::wstring line;
        size_t at = 0;
        while (at < paragraph.size()) {
            // The blanks before the next word, and the word.
            size_t wordStart = paragraph.find_first_not_of(L' ', at);
            if (wordStart == std::wstring::npos) wordStart = paragraph.size();
            size_t wordEnd = paragraph.find(L' ', wordStart);
            if (wordEnd == std::wstring::npos) wordEnd = paragraph.size();
            const std::wstring piece = paragraph.substr(at, wordEnd - at);
            if (line.empty() || LineWidth(dc, line + piece) <= InputLabelWrapWidth) {
                line += piece;
            } else {
                lines.push_back(line);
                line = paragraph.substr(wordStart, wordEnd - wordStart);
            }
            at = wordEnd;
        }
        while (!line.empty() && line.back() == L' ') line.pop_back();
        lines.push_back(line);
        if (end == std::wstring::npos) break;
        start = end + 2;
    }
    return lines;
}

HWND AddButton(TInputDialog& dialog, int id, const std::wstring& caption, const TRect& r, HFONT font,
               bool isDefault) {
    return dialog.AddControl(L"BUTTON", id, caption,
                             WS_TABSTOP | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), r.Left,
                             r.Top, r.Width, r.Height, font);
}

} // namespace

void InputFields(const std::string& caption, const std::vector<std::string>& prompts,
                 const std::vector<std::string>& defaults, const std::vector<std::string>& masks,
                 const std::vector<char>& passwordChars,
                 const std::vector<std::string>& buttonCaptions,
                 const std::vector<TButtonHandler>& buttonHandlers, TLineList& result) {
    if (InputForm != nullptr) return;
    const TInputPlan plan = PlanInputFields(
        {caption, prompts, defaults, masks, passwordChars, buttonCaptions, buttonHandlers.size()},
        ApplicationTitle());
    auto dialog = std::make_unique<TInputDialog>(
        plan.Caption, std::vector<TButtonHandler>(buttonHandlers.begin(),
                                                  buttonHandlers.begin() +
                                                      static_cast<std::ptrdiff_t>(plan.ButtonCaptions.size())));
    InputForm = dialog.get();
    struct TRelease {
        ~TRelease() {
            InputForm = nullptr;
            InputEdits.clear();
        }
    } release;

    // The prompts measured in the dialog's font; the edits one line of it
    // high, with their frames.
    HFONT font = SansSerifFont(PointsToPixels(8));
    TInputMeasures measures;
    std::vector<std::wstring> promptTexts;
    HDC dc = GetDC(dialog->Handle());
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    for (const TInputField& field : plan.Fields) {
        std::wstring shown;
        int width = 0;
        const std::vector<std::wstring> lines = WrapPrompt(dc, ToWideLines(field.Prompt));
        for (const std::wstring& line : lines) {
            if (!shown.empty()) shown += L"\r\n";
            shown += line;
            width = std::max(width, LineWidth(dc, line));
        }
        promptTexts.push_back(shown);
        measures.Labels.push_back({width, static_cast<int>(lines.size()) * tm.tmHeight});
    }
    measures.EditHeight = tm.tmHeight + 8;
    SelectObject(dc, old);
    ReleaseDC(dialog->Handle(), dc);
    const TInputLayout layout = LayoutInputFields(measures, plan.ButtonCaptions.size());

    // In tab order: the edits, the extra buttons, "OK", "Отмена".
    for (size_t i = 0; i < plan.Fields.size(); ++i) {
        const TRect& r = layout.Edits[i];
        auto edit = std::make_unique<TMaskEdit>(dialog->Handle(), kFirstEditId + static_cast<int>(i),
                                                r.Left, r.Top, r.Width, r.Height, font);
        edit->SetPasswordChar(plan.Fields[i].PasswordChar);
        edit->SetEditMask(plan.Fields[i].Mask);
        edit->SetText(plan.Fields[i].DefaultText);
        InputEdits.push_back(edit.get());
        dialog->Edits.push_back(std::move(edit));
    }
    for (size_t k = 0; k < plan.ButtonCaptions.size(); ++k)
        AddButton(*dialog, kFirstButtonId + static_cast<int>(k), ToWide(plan.ButtonCaptions[k]),
                  layout.Buttons[k], font, false);
    AddButton(*dialog, kOkId, L"OK", layout.Ok, font, true);
    AddButton(*dialog, kCancelId, ToWide(W("Отмена")), layout.Cancel, font, false);
    for (size_t i = 0; i < plan.Fields.size(); ++i) {
        const TRect& r = layout.Labels[i];
        dialog->Labels.push_back(std::make_unique<TLabel>(dialog->Handle(), r.Left, r.Top, font));
        dialog->Labels.back()->SetText(promptTexts[i]);
    }
    dialog->SetDefaultButton(kOkId);
    dialog->SetClientSize(layout.Client.Width, layout.Client.Height);

    InputResult = 2;
    dialog->ShowModal();

    std::vector<std::string> texts;
    for (const TMaskEdit* edit : InputEdits) texts.push_back(edit->Text());
    FillInputResult(result, InputResult == 1, texts);
}

void InputFields(const std::string& caption, const std::vector<std::string>& prompts,
                 const std::vector<std::string>& defaults, const std::vector<std::string>& masks,
                 const std::vector<char>& passwordChars, TLineList& result) {
    InputFields(caption, prompts, defaults, masks, passwordChars, {}, {}, result);
}

void TInputDialogs::InputFields(const TInputRequest& request, TLineList& result) {
    zk::InputFields(request.Caption, request.Prompts, request.Defaults, request.Masks, request.PasswordChars,
                    result);
}

void InputOkClick() {
    if (InputForm == nullptr) return;
    std::vector<std::string> texts;
    for (const TMaskEdit* edit : InputEdits) texts.push_back(edit->Text());
    if (!InputAccepted(texts)) {
        ShowMessageBox("", InputEmptyMessage());
        return;
    }
    InputResult = 1;
    static_cast<TInputDialog*>(InputForm)->CloseModal();
}

void InputCancelClick() {
    if (InputForm != nullptr) static_cast<TInputDialog*>(InputForm)->CloseModal();
}

void ShowMessageBox(const std::string& caption, const std::string& text) {
    SystemMessageBox(caption.empty() ? ApplicationTitle() : caption, text, false);
}

} // namespace zk
