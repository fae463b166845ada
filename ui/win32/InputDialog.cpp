#include "ui/win32/InputDialog.h"

#include <algorithm>
#include <memory>

#include "common/App.h"
#include "ui/win32/Controls.h"
#include "ui/win32/Fonts.h"
#include "ui/win32/MaskEdit.h"
#include "ui/win32/MessageBoxes.h"
#include "ui/win32/WinText.h"
#include "ui/win32/Window.h"

namespace zk {

namespace {

enum : int { kOkId = 100, kCancelId = 101, kFirstEditId = 200, kFirstButtonId = 1000 };

// The dialog of one call: its controls go with it.
class TInputForm final : public TDialogWindow {
public:
    TInputForm(const std::string& caption, std::vector<TButtonHandler> handlers)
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
            InputDialog().InputOkClick();
        } else if (id == kCancelId) {
            InputDialog().InputCancelClick();
        } else if (id >= kFirstButtonId && static_cast<size_t>(id - kFirstButtonId) < handlers_.size()) {
            const TButtonHandler& handler = handlers_[static_cast<size_t>(id - kFirstButtonId)];
            if (handler) handler(GetDlgItem(Handle(), id));
        }
    }
    // The close box is "Отмена".
    void CloseBox() override { InputDialog().InputCancelClick(); }

private:
    std::vector<TButtonHandler> handlers_;
};

// A device context of the screen holding the font, for measuring.
class TMeasureDc {
public:
    explicit TMeasureDc(const TFont& font)
        : dc_(GetDC(nullptr)), old_(SelectObject(dc_, SansSerifFont(font.Pixels))) {}
    ~TMeasureDc() {
        SelectObject(dc_, old_);
        ReleaseDC(nullptr, dc_);
    }
    TMeasureDc(const TMeasureDc&) = delete;
    TMeasureDc& operator=(const TMeasureDc&) = delete;
    HDC Get() const { return dc_; }
    int LineHeight() const {
        TEXTMETRICW tm{};
        GetTextMetricsW(dc_, &tm);
        return tm.tmHeight;
    }

private:
    HDC dc_;
    HGDIOBJ old_;
};

class TWin32InputPort final : public TInputDialogPort {
public:
    TTextMeasure& Measure() override { return measure_; }
    // One line of the font high, with the edit's frame.
    int EditHeight(const TFont& font) override { return TMeasureDc(font).LineHeight() + 8; }

    void MakeDialog(const TInputDialogView& view) override {
        form_ = std::make_unique<TInputForm>(view.Caption, handlers_);
        TInputForm& dialog = *form_;
        HFONT font = SansSerifFont(view.Font.Pixels);
        // In tab order: the edits, the extra buttons, "OK", "Отмена".
        for (size_t i = 0; i < view.Fields.size(); ++i) {
            const TRect& r = view.Edits[i];
            auto edit = std::make_unique<TMaskEdit>(dialog.Handle(), kFirstEditId + static_cast<int>(i), r.Left,
                                                    r.Top, r.Width, r.Height, font);
            edit->SetPasswordChar(view.Fields[i].PasswordChar);
            edit->SetEditMask(view.Fields[i].Mask);
            edit->SetText(view.Fields[i].DefaultText);
            edits_.push_back(edit.get());
            dialog.Edits.push_back(std::move(edit));
        }
        for (size_t k = 0; k < view.ButtonCaptions.size(); ++k)
            AddButton(kFirstButtonId + static_cast<int>(k), view.ButtonCaptions[k], view.Buttons[k], font, false);
        AddButton(kOkId, view.OkCaption, view.Ok, font, true);
        AddButton(kCancelId, view.CancelCaption, view.Cancel, font, false);
        for (size_t i = 0; i < view.Fields.size(); ++i) {
            const TRect& r = view.Labels[i];
            dialog.Labels.push_back(std::make_unique<TLabel>(dialog.Handle(), r.Left, r.Top, font));
            dialog.Labels.back()->SetText(ToWideLines(view.LabelTexts[i]));
        }
        dialog.SetDefaultButton(kOkId);
        dialog.SetClientSize(view.Client.Width, view.Client.Height);
    }
    std::vector<std::string> EditTexts() override {
        std::vector<std::string> texts;
        for (const TMaskEdit* edit : edits_) texts.push_back(edit->Text());
        return texts;
    }
    void ShowModal() override { form_->ShowModal(); }
    void EndModal() override { form_->CloseModal(); }
    void FreeDialog() override {
        edits_.clear();
        form_.reset();
    }
    void MessageBox(const std::string& caption, const std::string& text) override {
        ShowMessageBox(caption, text);
    }

    TDialogWindow* Form() const { return form_.get(); }
    std::vector<const TLabel*> Labels() const {
        std::vector<const TLabel*> labels;
        if (form_)
            for (const auto& label : form_->Labels) labels.push_back(label.get());
        return labels;
    }
    const std::vector<TMaskEdit*>& Edits() const { return edits_; }
    std::vector<TButtonHandler> handlers_; // of the next dialog's extra buttons

private:
    void AddButton(int id, const std::string& caption, const TRect& r, HFONT font, bool isDefault) {
        form_->AddControl(L"BUTTON", id, ToWide(caption), WS_TABSTOP | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON),
                          r.Left, r.Top, r.Width, r.Height, font);
    }

    TGdiTextMeasure measure_;
    std::unique_ptr<TInputForm> form_;
    std::vector<TMaskEdit*> edits_;
};

TWin32InputPort& Port() {
    static TWin32InputPort port;
    return port;
}

} // namespace

TInputDialogModel& InputDialog() {
    static TInputDialogModel model(Port());
    return model;
}

TDialogWindow* InputDialogForm() { return Port().Form(); }
const std::vector<TMaskEdit*>& InputDialogEdits() { return Port().Edits(); }
std::vector<const TLabel*> InputDialogLabels() { return Port().Labels(); }

TSize TGdiTextMeasure::TextSize(const std::string& text, const TFont& font) {
    const TMeasureDc dc(font);
    TSize size{0, 0};
    size_t start = 0;
    for (;;) {
        const size_t end = text.find('\n', start);
        size.Width = std::max(size.Width, LineWidth(dc.Get(), ToWide(text.substr(start, end - start))));
        size.Height += dc.LineHeight();
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return size;
}

void InputFields(const std::string& caption, const std::vector<std::string>& prompts,
                 const std::vector<std::string>& defaults, const std::vector<std::string>& masks,
                 const std::vector<char>& passwordChars, TLineList& result) {
    InputFields({caption, prompts, defaults, masks, passwordChars, {}, 0}, {}, result);
}

void InputFields(const TInputRequest& request, const std::vector<TButtonHandler>& buttonHandlers,
                 TLineList& result) {
    if (InputDialog().InputForm()) return; // the handlers of the open one stay
    Port().handlers_ = buttonHandlers;
    TInputRequest described = request;
    described.HandlerCount = buttonHandlers.size();
    InputDialog().InputFields(described, result);
    Port().handlers_.clear();
}

void ShowMessageBox(const std::string& caption, const std::string& text) {
    SystemMessageBox(caption.empty() ? ApplicationTitle() : caption, text, false);
}

} // namespace zk
