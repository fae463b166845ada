#include "ui/qt/InputDialog.h"

#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QTextLayout>
#include <algorithm>
#include <memory>

#include "common/App.h"
#include "common/Cp1251.h"
#include "common/InputDialogModel.h"
#include "ui/qt/MaskEdit.h"
#include "ui/qt/Fonts.h"
#include "ui/qt/Forms.h"
#include "ui/qt/Handlers.h"
#include "ui/qt/MessageBoxes.h"
#include "ui/qt/Pointer.h"
#include "ui/qt/QtText.h"

namespace zk {

QDialog* InputForm = nullptr;
std::vector<TMaskEdit*> InputEdits;
int InputResult = 2;

namespace {

constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;

// The text broken into the lines that wrapping at the given width gives
// (a word wider than the width keeps a line of its own), without the blanks
// that end the wrapped lines. A label showing these lines unwrapped draws
// exactly them: wrapping again at the width of the widest line may break
// a line one word earlier and push the last word out of the label.
QString WrappedLines(const QFont& font, const QString& text, int width) {
    QString laid = text;
    laid.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(laid, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        QString part = laid.mid(line.textStart(), line.textLength());
        while (!part.isEmpty() && part.back().isSpace()) part.chop(1);
        lines.append(part);
    }
    layout.endLayout();
    return lines.join(QLatin1Char('\n'));
}

// The size of a label's lines; an empty text still takes one line's height.
QSize LinesSize(const QFontMetrics& fm, const QString& lines) {
    const QString measured = lines.isEmpty() ? QStringLiteral(" ") : lines;
    const QRect r = fm.boundingRect(QRect(0, 0, 1 << 24, 1 << 24), Qt::AlignLeft | Qt::AlignTop,
                                    measured);
    return QSize(std::max(r.width(), 1), std::max(r.height(), fm.height()));
}

QPushButton* NewButton(QWidget* parent, const QString& caption, const QString& name) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->resize(kButtonWidth, kButtonHeight);
    return button;
}

std::vector<std::string> EditTexts() {
    std::vector<std::string> texts;
    for (const TMaskEdit* edit : InputEdits) texts.push_back(edit->Text());
    return texts;
}

} // namespace

void InputFields(const std::string& caption, const std::vector<std::string>& prompts,
                 const std::vector<std::string>& defaults, const std::vector<std::string>& masks,
                 const std::vector<char>& passwordChars,
                 const std::vector<std::string>& buttonCaptions,
                 const std::vector<TButtonHandler>& buttonHandlers, TLineList& result) {
    if (InputForm) return;
    const TInputPlan plan = PlanInputFields({caption, prompts, defaults, masks, passwordChars,
                                             buttonCaptions, buttonHandlers.size()},
                                            ApplicationTitle());
    const size_t n = plan.Fields.size();
    const size_t m = plan.ButtonCaptions.size();

    auto dialog = std::make_unique<TFormDialog>();
    dialog->setObjectName(QStringLiteral("InputForm"));
    dialog->setWindowTitle(ToQ(plan.Caption));
    dialog->setFont(SansSerifFont(PointsToPixels(8)));
    InputForm = dialog.get();
    InputEdits.assign(n, nullptr);
    struct TRelease {
        ~TRelease() {
            InputForm = nullptr;
            InputEdits.clear();
        }
    } release;

    // The controls, each label measured as wrapped at 700 pixels; then the
    // places and sizes the layout gives them.
    TInputMeasures measures;
    measures.Button = {kButtonWidth, kButtonHeight};
    std::vector<QLabel*> labels;
    for (size_t i = 0; i < n; ++i) {
        const TInputField& field = plan.Fields[i];
        auto* label = new QLabel(dialog.get());
        label->setObjectName(QStringLiteral("InputLabel%1").arg(i));
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setText(WrappedLines(label->font(), ToQLines(field.Prompt), InputLabelWrapWidth));
        const QSize size = LinesSize(QFontMetrics(label->font()), label->text());
        measures.Labels.push_back({size.width(), size.height()});
        labels.push_back(label);

        auto* edit = new TMaskEdit(dialog.get());
        edit->setObjectName(QStringLiteral("InputEdit%1").arg(i));
        InputEdits[i] = edit;
        // The platform's default height for the dialog's font.
        if (i == 0) measures.EditHeight = edit->sizeHint().height();
        edit->SetPasswordChar(field.PasswordChar);
        edit->SetEditMask(field.Mask);
        edit->SetText(field.DefaultText);
    }
    const TInputLayout layout = LayoutInputFields(measures, m);
    for (size_t i = 0; i < n; ++i) {
        labels[i]->setGeometry(QtRect(layout.Labels[i]));
        InputEdits[i]->setGeometry(QtRect(layout.Edits[i]));
    }

    std::vector<QPushButton*> extra;
    for (size_t k = 0; k < m; ++k) {
        QPushButton* button = NewButton(dialog.get(), ToQ(plan.ButtonCaptions[k]),
                                        QStringLiteral("InputButton%1").arg(k));
        button->setGeometry(QtRect(layout.Buttons[k]));
        const TButtonHandler handler = buttonHandlers[k];
        ConnectHandler(button, &QPushButton::clicked, dialog.get(), [handler, button] {
            if (handler) handler(button);
        });
        extra.push_back(button);
    }

    QPushButton* ok = NewButton(dialog.get(), QStringLiteral("OK"), QStringLiteral("InputOk"));
    ok->setGeometry(QtRect(layout.Ok));
    ok->setDefault(true);
    ConnectHandler(ok, &QPushButton::clicked, dialog.get(), InputOkClick);
    QPushButton* cancel =
        NewButton(dialog.get(), ToQ(W("Отмена")), QStringLiteral("InputCancel"));
    cancel->setGeometry(QtRect(layout.Cancel));
    ConnectHandler(cancel, &QPushButton::clicked, dialog.get(), InputCancelClick);
    dialog->setFixedSize(layout.Client.Width, layout.Client.Height);

    // Tab order: the edits, the extra buttons, "OK", "Отмена".
    std::vector<QWidget*> chain(InputEdits.begin(), InputEdits.end());
    chain.insert(chain.end(), extra.begin(), extra.end());
    chain.push_back(ok);
    chain.push_back(cancel);
    for (size_t i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
    InputEdits.front()->setFocus(Qt::OtherFocusReason);

    CentreOnScreen(dialog.get());
    InputResult = 2;
    dialog->exec();

    FillInputResult(result, InputResult == 1, EditTexts());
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
    if (!InputForm) return;
    if (InputAccepted(EditTexts())) InputResult = 1;
    if (InputResult == 2) {
        ShowMessageBox("", InputEmptyMessage());
        return;
    }
    InputForm->accept();
}

void InputCancelClick() {
    if (InputForm) InputForm->reject();
}

void ShowMessageBox(const std::string& caption, const std::string& text) {
    SystemMessageBox({caption.empty() ? ApplicationTitle() : caption, text, TBoxIcon::None});
}

} // namespace zk
