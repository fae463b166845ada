#include "ui/qt/AboutWindow.h"

#include <QDesktopServices>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include "platform/posix/PathCodec.h"
#include "ui/qt/Fonts.h"
#include "ui/qt/Handlers.h"
#include "ui/qt/Pointer.h"
#include "ui/qt/QtText.h"

namespace zk {

namespace {

// The folder's name as the system spells it: the core's form carries the
// characters that Windows-1251 lacks as escapes.
QString SystemDir(const std::string& dir) { return QFile::decodeName(QByteArray::fromStdString(SystemPath(dir))); }

} // namespace

TAboutWindow::TAboutWindow(TAboutModel model, TOpenUrl openUrl, QWidget* parent)
    : TFormDialog(parent), model_(std::move(model)), openUrl_(std::move(openUrl)) {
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
            auto* edit = new QLineEdit(SystemDir(item.Text), this);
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

QUrl TAboutWindow::FolderUrl() const { return QUrl::fromLocalFile(SystemDir(model_.FilesDir())); }

void TAboutWindow::ButtonClick(size_t item) {
    switch (model_.Press(item)) {
    case TAboutAction::OpenFolder:
        // The folder as a path, never through a shell.
        openUrl_(FolderUrl());
        break;
    case TAboutAction::Close:
        accept();
        break;
    case TAboutAction::None:
        break;
    }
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
