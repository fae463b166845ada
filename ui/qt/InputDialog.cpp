#include "ui/qt/InputDialog.h"

#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <memory>

#include "common/App.h"
#include "ui/qt/Fonts.h"
#include "ui/qt/Forms.h"
#include "ui/qt/Handlers.h"
#include "ui/qt/MaskEdit.h"
#include "ui/qt/MessageBoxes.h"
#include "ui/qt/Pointer.h"
#include "ui/qt/QtText.h"

namespace zk {

namespace {

// The dialog's window: its close box is "Отмена".
class TInputForm final : public TFormDialog {
public:
    TInputForm() { setObjectName(QStringLiteral("InputForm")); }
    void reject() override { InputDialog().InputCancelClick(); }
    void End() { QDialog::done(QDialog::Rejected); }
};

class TQtInputPort final : public TInputDialogPort {
public:
    TTextMeasure& Measure() override { return measure_; }
    int EditHeight(const TFont& font) override {
        TMaskEdit edit;
        edit.setFont(SansSerifFont(font.Pixels));
        return edit.sizeHint().height();
    }

    void MakeDialog(const TInputDialogView& view) override {
        form_ = std::make_unique<TInputForm>();
        TInputForm* dialog = form_.get();
        dialog->setWindowTitle(ToQ(view.Caption));
        dialog->setFont(SansSerifFont(view.Font.Pixels));
        for (size_t i = 0; i < view.Fields.size(); ++i) {
            auto* label = new QLabel(dialog);
            label->setObjectName(QStringLiteral("InputLabel%1").arg(i));
            label->setTextFormat(Qt::PlainText);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            label->setText(ToQLines(view.LabelTexts[i]));
            label->setGeometry(QtRect(view.Labels[i]));

            auto* edit = new TMaskEdit(dialog);
            edit->setObjectName(QStringLiteral("InputEdit%1").arg(i));
            edit->SetPasswordChar(view.Fields[i].PasswordChar);
            edit->SetEditMask(view.Fields[i].Mask);
            edit->SetText(view.Fields[i].DefaultText);
            edit->setGeometry(QtRect(view.Edits[i]));
            edits_.push_back(edit);
        }
        std::vector<QWidget*> chain(edits_.begin(), edits_.end());
        for (size_t k = 0; k < view.ButtonCaptions.size(); ++k) {
            QPushButton* button = AddButton(view.ButtonCaptions[k], QStringLiteral("InputButton%1").arg(k),
                                            view.Buttons[k]);
            const TButtonHandler handler = k < handlers_.size() ? handlers_[k] : TButtonHandler();
            ConnectHandler(button, &QPushButton::clicked, dialog, [handler, button] {
                if (handler) handler(button);
            });
            chain.push_back(button);
        }
        QPushButton* ok = AddButton(view.OkCaption, QStringLiteral("InputOk"), view.Ok);
        ok->setDefault(true);
        ConnectHandler(ok, &QPushButton::clicked, dialog, [] { InputDialog().InputOkClick(); });
        QPushButton* cancel = AddButton(view.CancelCaption, QStringLiteral("InputCancel"), view.Cancel);
        ConnectHandler(cancel, &QPushButton::clicked, dialog, [] { InputDialog().InputCancelClick(); });
        chain.push_back(ok);
        chain.push_back(cancel);
        dialog->setFixedSize(view.Client.Width, view.Client.Height);
        for (size_t i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
        edits_.front()->setFocus(Qt::OtherFocusReason);
        CentreOnScreen(dialog);
    }
    std::vector<std::string> EditTexts() override {
        std::vector<std::string> texts;
        for (const TMaskEdit* edit : edits_) texts.push_back(edit->Text());
        return texts;
    }
    void ShowModal() override { form_->exec(); }
    void EndModal() override { form_->End(); }
    void FreeDialog() override {
        edits_.clear();
        form_.reset();
    }
    void MessageBox(const std::string& caption, const std::string& text) override {
        ShowMessageBox(caption, text);
    }

    QDialog* Form() const { return form_.get(); }
    const std::vector<TMaskEdit*>& Edits() const { return edits_; }
    std::vector<TButtonHandler> handlers_; // of the next dialog's extra buttons

private:
    QPushButton* AddButton(const std::string& caption, const QString& name, const TRect& place) {
        auto* button = new QPushButton(ToQ(caption), form_.get());
        button->setObjectName(name);
        button->setGeometry(QtRect(place));
        return button;
    }

    TQtTextMeasure measure_;
    std::unique_ptr<TInputForm> form_;
    std::vector<TMaskEdit*> edits_;
};

TQtInputPort& Port() {
    static TQtInputPort port;
    return port;
}

} // namespace

TInputDialogModel& InputDialog() {
    static TInputDialogModel model(Port());
    return model;
}

QDialog* InputDialogForm() { return Port().Form(); }
const std::vector<TMaskEdit*>& InputDialogEdits() { return Port().Edits(); }

TSize TQtTextMeasure::TextSize(const std::string& text, const TFont& font) {
    // As a label of the dialog draws it: fallback fonts for letters the font
    // lacks included.
    const QFontMetrics fm(SansSerifFont(font.Pixels));
    const QString lines = text.empty() ? QStringLiteral(" ") : ToQLines(text);
    const QRect r = fm.boundingRect(QRect(0, 0, 1 << 24, 1 << 24), Qt::AlignLeft | Qt::AlignTop, lines);
    return {std::max(r.width(), 1), std::max(r.height(), fm.height())};
}

void InputFields(const TInputRequest& request, const std::vector<TButtonHandler>& buttonHandlers,
                 TLineList& result) {
    if (InputDialog().InputForm()) return;
    TInputRequest withButtons = request;
    withButtons.HandlerCount = buttonHandlers.size();
    Port().handlers_ = buttonHandlers;
    InputDialog().InputFields(withButtons, result);
    Port().handlers_.clear();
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
