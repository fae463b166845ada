#include "ui/qt/MessageBoxes.h"

#include <QAbstractButton>
#include <QIcon>
#include <QMessageBox>

#include "common/App.h"
#include "ui/qt/QtText.h"

namespace zk {

namespace {

TBoxRunner& Runner() {
    static TBoxRunner runner;
    return runner;
}

void RunRealBox(const TBoxContent& box) {
    QMessageBox mb(box.icon == TBoxIcon::Error ? QMessageBox::Critical : QMessageBox::NoIcon,
                   ToQ(box.caption), ToQ(box.text), QMessageBox::Ok);
    mb.setTextFormat(Qt::PlainText);
    // The system's box has a plain "OK" button, without the style's picture.
    if (QAbstractButton* ok = mb.button(QMessageBox::Ok)) ok->setIcon(QIcon());
    // Modal to the application: a box without an owner that left the window
    // behind it usable would itself take no input while a modal dialog (the
    // input dialog, the parameters dialog) is open, since such a dialog blocks
    // every window that is not its own.
    mb.exec();
}


} // namespace

void SystemMessageBox(const TBoxContent& box) {
    if (Runner()) {
        // A copy: the runner may replace itself while it runs.
        const TBoxRunner runner = Runner();
        runner(box);
    } else {
        RunRealBox(box);
    }
}

TBoxRunner SetMessageBoxRunner(TBoxRunner runner) {
    TBoxRunner old = std::move(Runner());
    Runner() = std::move(runner);
    return old;
}

void ShowErrorBox(const std::string& message) {
    ShowErrorBoxThrough(message, [](const std::string& caption, const std::string& text) {
        SystemMessageBox({caption, text, TBoxIcon::Error});
    });
}

} // namespace zk
