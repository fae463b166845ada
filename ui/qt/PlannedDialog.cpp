#include "ui/qt/PlannedDialog.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <limits>

#include "ui/qt/Fonts.h"
#include "ui/qt/Handlers.h"
#include "ui/qt/QtText.h"

namespace zk {

TPlannedDialog::TPlannedDialog(const TDialogPlan& plan, QWidget* parent)
    : TFormDialog(parent), closeBox_(plan.CloseBox) {
    setWindowTitle(ToQ(plan.Caption));
    setFont(SansSerifFont(plan.FontPixels));
    setFixedSize(plan.Client.Width, plan.Client.Height);

    QWidget* previous = nullptr;
    QWidget* first = nullptr;
    for (const TDialogControl& c : plan.Controls) {
        QWidget* widget = nullptr;
        switch (c.Kind) {
        case TControlKind::Label: {
            auto* label = new QLabel(this);
            label->setTextFormat(Qt::PlainText);
            if (c.Bold) {
                QFont f = label->font();
                f.setBold(true);
                label->setFont(f);
            }
            if (c.Colour >= 0) {
                QPalette pal = label->palette();
                pal.setColor(QPalette::WindowText, QColor((c.Colour >> 16) & 0xFF, (c.Colour >> 8) & 0xFF,
                                                          c.Colour & 0xFF));
                label->setPalette(pal);
            }
            label->setText(ToQ(c.Text));
            label->move(c.Bounds.Left, c.Bounds.Top);
            label->adjustSize();
            // Under the edits and buttons that lie over it.
            label->lower();
            widget = label;
            break;
        }
        case TControlKind::Edit: {
            auto* edit = new QLineEdit(this);
            edit->setMaxLength(std::numeric_limits<int>::max());
            edit->setGeometry(QtRect(c.Bounds));
            edit->setText(ToQ(c.Text));
            edits_.push_back(edit);
            widget = edit;
            break;
        }
        case TControlKind::Button: {
            auto* button = new QPushButton(ToQ(c.Text), this);
            button->setGeometry(QtRect(c.Bounds));
            button->setDefault(c.Default);
            const TDialogAction action = c.Action;
            ConnectHandler(button, &QPushButton::clicked, this, [this, action] { Act(action); });
            widget = button;
            break;
        }
        }
        widget->setObjectName(QString::fromStdString(c.Name));
        if (!c.Hint.empty()) widget->setToolTip(ToQ(c.Hint));
        if (c.Kind == TControlKind::Label) continue;
        if (previous != nullptr) setTabOrder(previous, widget);
        if (first == nullptr) first = widget;
        previous = widget;
    }
    if (first != nullptr) first->setFocus(Qt::OtherFocusReason);
}

std::vector<std::string> TPlannedDialog::EditTexts() const {
    std::vector<std::string> texts;
    for (const QLineEdit* edit : edits_) texts.push_back(FromQ(edit->text()));
    return texts;
}

void TPlannedDialog::SetEditTexts(const std::vector<std::string>& texts) {
    for (size_t i = 0; i < texts.size() && i < edits_.size(); ++i) edits_[i]->setText(ToQ(texts[i]));
}

void TPlannedDialog::closeEvent(QCloseEvent* event) {
    // The close box does what the plan says; the dialog itself closes only
    // through that action.
    event->ignore();
    RunHandler(this, [this] { Act(closeBox_); });
}

} // namespace zk
