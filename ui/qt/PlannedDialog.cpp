/*
 * Builds a dialog's widgets from a plan and routes what the user does to the virtual Act. The
 * constructor makes one widget for each control, chains the tab order and picks the opening focus,
 * which showEvent applies again when the dialog appears. Button clicks, picture clicks, the close
 * box and Esc each carry an action from the plan to Act. The widgets are children of the dialog,
 * which deletes them, so the member lists hold plain pointers that own nothing.
 */
#include "ui/qt/PlannedDialog.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <algorithm>
#include <limits>

#include "ui/qt/Fonts.h"
#include "ui/qt/Handlers.h"
#include "ui/qt/MaskEdit.h"
#include "ui/qt/Pictures.h"
#include "ui/qt/Pointer.h"
#include "ui/qt/QtText.h"

namespace zk {

TPlannedDialog::TPlannedDialog(const TDialogPlan& plan, QWidget* parent)
    : TFormDialog(parent), closeBox_(plan.CloseBox), escKey_(plan.EscKey) {
    if (!plan.Name.empty()) setObjectName(QString::fromStdString(plan.Name));
    setWindowTitle(ToQ(plan.Caption));
    if (plan.FontPixels > 0) setFont(SansSerifFont(plan.FontPixels));
    setFixedSize(plan.Client.Width, plan.Client.Height);

    // A button that has had the focus is pressed by Enter only where the plan
    // has a default button; with none, Enter presses only the focused one.
    const bool autoDefault =
        std::any_of(plan.Controls.begin(), plan.Controls.end(), [](const TDialogControl& c) { return c.Default; });
    QWidget* previous = nullptr;
    QWidget* first = nullptr;
    QWidget* opening = nullptr; // the plan's opening focus
    for (const TDialogControl& c : plan.Controls) {
        QWidget* widget = nullptr;
        switch (c.Kind) {
        case TControlKind::Label: {
            auto* label = new QLabel(this);
            label->setTextFormat(Qt::PlainText);
            if (c.FontPixels > 0) {
                label->setFont(SansSerifFont(c.FontPixels, c.Bold));
            } else if (c.Bold) {
                // Starts from the label's present font, so that only the weight changes and the
                // size stays that of the dialog.
                QFont f = label->font();
                f.setBold(true);
                label->setFont(f);
            }
            // A negative colour keeps the palette's own; otherwise the value is 0xRRGGBB.
            if (c.Colour >= 0) {
                QPalette pal = label->palette();
                pal.setColor(QPalette::WindowText, QColor((c.Colour >> 16) & 0xFF, (c.Colour >> 8) & 0xFF,
                                                          c.Colour & 0xFF));
                label->setPalette(pal);
            }
            label->setText(ToQLines(c.Text));
            if (c.Wrap) {
                label->setWordWrap(true);
                label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
                label->setGeometry(QtRect(c.Bounds));
            } else {
                // Without wrapping only the corner of the bounds counts. The size comes from the
                // text, so this has to follow the font and the text set above.
                label->move(c.Bounds.Left, c.Bounds.Top);
                label->adjustSize();
            }
            // Under the edits and buttons that lie over it.
            label->lower();
            widget = label;
            break;
        }
        case TControlKind::Edit: {
            auto* edit = new QLineEdit(this);
            // QLineEdit's default limit is 32767 characters, and a longer text would be cut, so
            // the limit is raised before the text is set.
            edit->setMaxLength(std::numeric_limits<int>::max());
            edit->setGeometry(QtRect(c.Bounds));
            edit->setText(ToQ(c.Text));
            if (c.ReadOnly) {
                edit->setReadOnly(true);
                // Setting the text leaves the cursor at its end, and a long text would show its
                // tail instead of its beginning.
                edit->setCursorPosition(0);
            }
            edits_.push_back(edit);
            widget = edit;
            break;
        }
        case TControlKind::MaskEdit: {
            auto* edit = new TMaskEdit(this);
            edit->setGeometry(QtRect(c.Bounds));
            edit->SetPasswordChar(c.PasswordChar);
            edit->SetEditMask(c.Mask);
            edit->SetText(c.Text);
            // A masked edit joins both lists: edits_ counts plain and masked edits together in
            // plan order, so an index into one list does not fit the other.
            edits_.push_back(edit);
            maskEdits_.push_back(edit);
            widget = edit;
            break;
        }
        case TControlKind::Button: {
            auto* button = new QPushButton(ToQ(c.Text), this);
            button->setGeometry(QtRect(c.Bounds));
            button->setDefault(c.Default);
            button->setAutoDefault(autoDefault);
            if (c.Default) focus_ = button;
            // Copied, because the click comes long after this loop and the plan that c refers to
            // may be gone by then.
            const TDialogAction action = c.Action;
            ConnectHandler(button, &QPushButton::clicked, this, [this, action] { Act(action); });
            widget = button;
            break;
        }
        case TControlKind::Picture: {
            auto* picture = new QLabel(this);
            picture->move(c.Bounds.Left, c.Bounds.Top);
            InitPictures();
            const QPixmap pixmap(QStringLiteral(":/%1.bmp").arg(QString::fromStdString(c.Picture)));
            if (!pixmap.isNull()) {
                picture->setPixmap(pixmap);
                picture->resize(pixmap.size());
            } else {
                // A picture that cannot be loaded takes no room, but its widget stays and can
                // still be found by name.
                picture->resize(0, 0);
                picture->hide();
            }
            // Each call puts the widget at the very bottom, so where labels and pictures overlap,
            // the one earlier in the plan ends on top.
            picture->lower();
            if (c.Action != TDialogAction::None) {
                // A QLabel has no clicked signal, so eventFilter watches its mouse events instead.
                // Pictures without an action get no filter.
                clickable_.emplace_back(picture, c.Action);
                picture->installEventFilter(this);
            }
            widget = picture;
            break;
        }
        case TControlKind::Memo: {
            auto* memo = new QPlainTextEdit(this);
            memo->setGeometry(QtRect(c.Bounds));
            // A bold memo without a size of its own takes the plan's size. Only when neither gives
            // one is the inherited font made bold.
            if (c.FontPixels > 0 || (c.Bold && plan.FontPixels > 0)) {
                memo->setFont(SansSerifFont(c.FontPixels > 0 ? c.FontPixels : plan.FontPixels, c.Bold));
            } else if (c.Bold) {
                QFont f = memo->font();
                f.setBold(true);
                memo->setFont(f);
            }
            memo->setReadOnly(true);
            // Has to follow setReadOnly, which replaces the interaction flags with its own choice.
            memo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
            memo->setFocusPolicy(Qt::StrongFocus);
            // Tab moves on to the next control, so the keyboard user does not get stuck in the
            // memo.
            memo->setTabChangesFocus(true);
            memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
            memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            memo->setPlainText(ToQLines(c.Text));
            if (c.Frameless) memo->setFrameShape(QFrame::NoFrame);
            widget = memo;
            break;
        }
        }
        widget->setObjectName(QString::fromStdString(c.Name));
        if (!c.Hint.empty()) widget->setToolTip(ToQ(c.Hint));
        // Labels and pictures have their name and hint by now, but take no part in the tab order
        // or the opening focus, even if the plan's Focus names one.
        if (c.Kind == TControlKind::Label || c.Kind == TControlKind::Picture) continue;
        if (previous != nullptr) setTabOrder(previous, widget);
        if (first == nullptr) first = widget;
        if (!plan.Focus.empty() && c.Name == plan.Focus) opening = widget;
        previous = widget;
    }
    // The control the plan names comes first, then the default button already held in focus_, then
    // the first control in tab order. With none of these focus_ stays null, which showEvent allows
    // for.
    if (opening != nullptr) focus_ = opening;
    if (focus_ == nullptr) focus_ = first;
    if (focus_ != nullptr) focus_->setFocus(Qt::OtherFocusReason);
}

std::vector<std::string> TPlannedDialog::EditTexts() const {
    std::vector<std::string> texts;
    for (QLineEdit* edit : edits_) {
        // A masked edit gives its model's text.
        const auto* masked = qobject_cast<const TMaskEdit*>(edit);
        texts.push_back(masked != nullptr ? masked->Text() : FromQ(edit->text()));
    }
    return texts;
}

void TPlannedDialog::SetEditTexts(const std::vector<std::string>& texts) {
    // The shorter list decides: two texts for three edits leave the third as it was, and surplus
    // texts are ignored.
    for (size_t i = 0; i < texts.size() && i < edits_.size(); ++i) {
        // QLineEdit's setText is not virtual, so calling it through the base pointer would bypass
        // the mask's model.
        if (auto* masked = qobject_cast<TMaskEdit*>(edits_[i]))
            masked->SetText(texts[i]);
        else
            edits_[i]->setText(ToQ(texts[i]));
    }
}

// Does nothing when no label has that name. A picture that cannot be loaded clears the label and
// shrinks it to nothing. The resources are already registered, since the constructor does that for
// each picture control.
void TPlannedDialog::SetPicture(const std::string& name, const std::string& picture) {
    auto* label = Control<QLabel>(name.c_str());
    if (label == nullptr) return;
    const QPixmap pixmap(QStringLiteral(":/%1.bmp").arg(QString::fromStdString(picture)));
    label->setPixmap(pixmap);
    label->resize(pixmap.size());
}

bool TPlannedDialog::eventFilter(QObject* watched, QEvent* event) {
    // A click: the left button pressed on the picture and released over it.
    // The second press of a double click comes as a double-click event and
    // makes no click of its own, so a double click counts once.
    const auto type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick || type == QEvent::MouseButtonRelease) {
        for (const auto& [picture, action] : clickable_) {
            if (watched != picture) continue;
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // Other buttons leave pressed_ alone, so a right click during a left press does not
            // cancel it.
            if (mouse->button() != Qt::LeftButton) break;
            // Qt sends the release to the widget that took the press, even when the pointer has
            // moved off it, hence the test of the position.
            const bool clicked = type == QEvent::MouseButtonRelease && pressed_ == picture &&
                                 picture->rect().contains(mouse->position().toPoint());
            // Settled before the action runs, so that no press is pending during it. A double
            // click arrives as press, release, double-click, release: the first release acts, the
            // double-click event stores null, and the last release finds no press.
            pressed_ = type == QEvent::MouseButtonPress ? picture : nullptr;
            if (clicked) {
                // A structured binding cannot be captured by a lambda in C++17, so the action is
                // copied to a plain variable.
                const TDialogAction act = action;
                RunHandler(this, [this, act] { Act(act); });
            }
            break;
        }
    }
    return TFormDialog::eventFilter(watched, event);
}

void TPlannedDialog::closeEvent(QCloseEvent* event) {
    // The close box does what the plan says; the dialog itself closes only
    // through that action.
    event->ignore();
    // Unlike the Esc action, this one is passed on even when it is None, so every Act has to
    // accept that value.
    RunHandler(this, [this] { Act(closeBox_); });
}

void TPlannedDialog::keyPressEvent(QKeyEvent* event) {
    // Only a bare Esc with an action in the plan is taken here; with a modifier held or no action
    // the base class gets the key.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && escKey_ != TDialogAction::None) {
        event->accept();
        Act(escKey_);
        return;
    }
    TFormDialog::keyPressEvent(event);
}

void TPlannedDialog::showEvent(QShowEvent* event) {
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored; the place and the focus the user left are kept then.
    if (!event->spontaneous()) {
        CentreOnScreen(this);
        if (focus_ != nullptr) focus_->setFocus(Qt::OtherFocusReason);
    }
    TFormDialog::showEvent(event);
}

} // namespace zk
