#include "ui/qt/AboutWindow.h"

#include <QDesktopServices>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include "common/App.h"
#include "ui/qt/Fonts.h"
#include "ui/qt/Handlers.h"
#include "ui/qt/MessageBoxes.h"
#include "ui/qt/Pointer.h"
#include "ui/qt/QtText.h"

namespace zk {

TAboutWindow::TAboutWindow(TAboutModel model, QString folder, TOpenUrl openUrl, QWidget* parent)
    : TFormDialog(parent), model_(std::move(model)), folder_(std::move(folder)), openUrl_(std::move(openUrl)) {
    if (!openUrl_) openUrl_ = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    setObjectName(QStringLiteral("AboutWindow"));
    setWindowTitle(ToQ(model_.Caption()));
    setFont(SansSerifFont(PointsToPixels(8)));
    setFixedSize(model_.Client().Width, model_.Client().Height);

    QWidget* previous = nullptr;
    const auto& items = model_.Items();
    for (size_t i = 0; i < items.size(); ++i) {
        const TAboutItem& item = items[i];
        QWidget* control = nullptr;
        switch (item.Kind) {
        case TAboutKind::Heading:
        case TAboutKind::Text: {
            auto* label = new QLabel(ToQ(item.Text), this);
            label->setWordWrap(true);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            if (item.Kind == TAboutKind::Heading) label->setFont(SansSerifFont(PointsToPixels(10), true));
            control = label;
            break;
        }
        case TAboutKind::Folder: {
            auto* edit = new QLineEdit(folder_, this);
            edit->setReadOnly(true);
            edit->setCursorPosition(0);
            control = edit;
            break;
        }
        case TAboutKind::Button: {
            auto* button = new QPushButton(ToQ(item.Text), this);
            button->setDefault(item.Default);
            button->setAutoDefault(false);
            ConnectHandler(button, &QPushButton::clicked, this, [this, i] { ButtonClick(i); });
            control = button;
            break;
        }
        }
        control->setGeometry(QtRect(item.Place));
        if (control->focusPolicy() != Qt::NoFocus) {
            if (previous != nullptr) setTabOrder(previous, control);
            previous = control;
        }
        controls_.push_back(control);
    }
}

QUrl TAboutWindow::FolderUrl() const { return QUrl::fromLocalFile(folder_); }

void TAboutWindow::ButtonClick(size_t item) { Act(model_.Press(item)); }

void TAboutWindow::Act(TAboutAction action) {
    switch (action) {
    case TAboutAction::OpenFolder:
        // The folder as a path, never through a shell.
        if (!openUrl_(FolderUrl())) SystemMessageBox({ApplicationTitle(), model_.OpenFailedText(), TBoxIcon::Error});
        break;
    case TAboutAction::Close:
        accept();
        break;
    case TAboutAction::None:
        break;
    }
}

void TAboutWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        Act(model_.Escape());
        return;
    }
    TFormDialog::keyPressEvent(event);
}

void TAboutWindow::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) {
        CentreOnScreen(this);
        // The default button has the focus, so that Enter and space close.
        for (size_t i = 0; i < controls_.size(); ++i)
            if (model_.Items()[i].Default) controls_[i]->setFocus(Qt::OtherFocusReason);
    }
    QDialog::showEvent(event);
}

} // namespace zk
