/*
 * Puts the input dialog on Qt, with one model and one port shared by all callers. A request
 * without button handlers goes straight to the model; one with them goes through the port, which
 * is given the model too. The port supplies what needs Qt, such as edit heights and message boxes,
 * and the window reports its OK and cancel clicks back to the same model.
 */
#include "ui/qt/InputDialog.h"

#include <QDialog>
#include <QFontMetrics>
#include <QPushButton>
#include <algorithm>

#include "common/App.h"
#include "common/PlannedInputPort.h"
#include "ui/qt/Fonts.h"
#include "ui/qt/Handlers.h"
#include "ui/qt/MaskEdit.h"
#include "ui/qt/MessageBoxes.h"
#include "ui/qt/PlannedDialog.h"
#include "ui/qt/QtText.h"

namespace zk {

namespace {

// The dialog's window, built from its plan: "OK" and "Отмена" go to the
// model, the extra buttons to the caller's handlers.
class TInputForm final : public TPlannedDialog {
public:
    TInputForm(const TDialogPlan& plan, const std::vector<TButtonHandler>& handlers) : TPlannedDialog(plan) {
        for (size_t k = 0; k < handlers.size(); ++k) {
            // Handlers are paired with buttons by index, so handlers[0] serves InputButton0. An
            // empty handler is skipped, because calling an empty std::function would throw.
            auto* button = Control<QPushButton>(("InputButton" + std::to_string(k)).c_str());
            if (button == nullptr || !handlers[k]) continue;
            // The handler is copied into the connection, so a click doesn't depend on the caller's
            // vector still existing.
            ConnectHandler(button, &QPushButton::clicked, this, [handler = handlers[k], button] { handler(button); });
        }
    }
    void ShowModal() { exec(); }

protected:
    void Act(TDialogAction action) override {
        if (action == TDialogAction::ApplyAndClose) InputDialog().InputOkClick();
        if (action == TDialogAction::Close) InputDialog().InputCancelClick();
    }
};

class TQtInputPort final : public TPlannedInputPort<TInputForm, TButtonHandler> {
public:
    TTextMeasure& Measure() override { return measure_; }
    int EditHeight(const TFont& font) override {
        // A throwaway edit, never shown, tells the height that the current style gives this font.
        TMaskEdit edit;
        edit.setFont(SansSerifFont(font.Pixels));
        return edit.sizeHint().height();
    }
    void MessageBox(const std::string& caption, const std::string& text) override {
        ShowMessageBox(caption, text);
    }

private:
    TQtTextMeasure measure_;
};

TQtInputPort& Port() {
    static TQtInputPort port;
    return port;
}

} // namespace

TInputDialogModel& InputDialog() {
    // Port() is complete before the model is built on it, so at exit the model is destroyed first.
    static TInputDialogModel model(Port());
    return model;
}

QDialog* InputDialogForm() { return Port().Form(); }
const std::vector<TMaskEdit*>& InputDialogEdits() { return Port().MaskEdits(); }

TSize TQtTextMeasure::TextSize(const std::string& text, const TFont& font) {
    // As a label of the dialog draws it: fallback fonts for letters the font
    // lacks included.
    const QFontMetrics fm(SansSerifFont(font.Pixels));
    const QString lines = text.empty() ? QStringLiteral(" ") : ToQLines(text);
    const QRect r = fm.boundingRect(QRect(0, 0, 1 << 24, 1 << 24), Qt::AlignLeft | Qt::AlignTop, lines);
    // Empty text, measured as one space, still gets a full line's height and a width of at least
    // 1.
    return {std::max(r.width(), 1), std::max(r.height(), fm.height())};
}

void InputFields(const TInputRequest& request, const std::vector<TButtonHandler>& buttonHandlers,
                 TLineList& result) {
    Port().InputFields(InputDialog(), request, buttonHandlers, result);
}

void InputFields(const std::string& caption, const std::vector<std::string>& prompts,
                 const std::vector<std::string>& defaults, const std::vector<std::string>& masks,
                 const std::vector<char>& passwordChars, TLineList& result) {
    InputDialog().InputFields({caption, prompts, defaults, masks, passwordChars, {}, 0}, result);
}

void ShowMessageBox(const std::string& caption, const std::string& text) {
    SystemMessageBox({caption.empty() ? ApplicationTitle() : caption, text, TBoxIcon::None});
}

} // namespace zk
