#include "ui/win32/InputDialog.h"

#include <algorithm>

#include "common/App.h"
#include "common/PlannedInputPort.h"
#include "ui/win32/Controls.h"
#include "ui/win32/Fonts.h"
#include "ui/win32/MaskEdit.h"
#include "ui/win32/PlannedDialog.h"
#include "ui/win32/MessageBoxes.h"
#include "ui/win32/WinText.h"
#include "ui/win32/Window.h"

namespace zk {

namespace {

// The dialog of one call, built from its plan: "OK" and "Отмена" go to the
// model, the extra buttons to the caller's handlers.
class TInputForm final : public TPlannedDialog {
public:
    TInputForm(const TDialogPlan& plan, std::vector<TButtonHandler> handlers)
        : TPlannedDialog(plan), handlers_(std::move(handlers)) {}

    std::vector<const TLabel*> Labels() const {
        std::vector<const TLabel*> labels;
        for (size_t i = 0; const TLabel* label = Label("InputLabel" + std::to_string(i)); ++i) labels.push_back(label);
        return labels;
    }

protected:
    void Act(TDialogAction action) override {
        if (action == TDialogAction::ApplyAndClose) InputDialog().InputOkClick();
        if (action == TDialogAction::Close) InputDialog().InputCancelClick();
    }
    void ButtonClick(int id) override {
        TPlannedDialog::ButtonClick(id);
        for (size_t k = 0; k < handlers_.size(); ++k) {
            HWND button = Control("InputButton" + std::to_string(k));
            if (button != nullptr && GetDlgCtrlID(button) == id && handlers_[k]) handlers_[k](button);
        }
    }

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

class TWin32InputPort final : public TPlannedInputPort<TInputForm, TButtonHandler> {
public:
    TTextMeasure& Measure() override { return measure_; }
    // One line of the font high, with the edit's frame.
    int EditHeight(const TFont& font) override { return TMeasureDc(font).LineHeight() + 8; }
    void MessageBox(const std::string& caption, const std::string& text) override {
        ShowMessageBox(caption, text);
    }

private:
    TGdiTextMeasure measure_;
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
const std::vector<TMaskEdit*>& InputDialogEdits() { return Port().MaskEdits(); }
std::vector<const TLabel*> InputDialogLabels() {
    return Port().Form() != nullptr ? Port().Form()->Labels() : std::vector<const TLabel*>();
}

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
    Port().InputFields(InputDialog(), request, buttonHandlers, result);
}

void ShowMessageBox(const std::string& caption, const std::string& text) {
    SystemMessageBox(caption.empty() ? ApplicationTitle() : caption, text, false);
}

} // namespace zk
