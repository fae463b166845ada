/*
 * Builds the about window from its model's plan, fills Edit1 with the folder and supplies the
 * desktop's opener when the caller passes none.
 */
#include "ui/qt/AboutWindow.h"

#include <QDesktopServices>
#include <QLineEdit>

#include "common/App.h"
#include "ui/qt/MessageBoxes.h"

namespace zk {

// The base is initialised before the members, so the plan is read from model before model_ moves
// it away.
TAboutWindow::TAboutWindow(TAboutModel model, QString folder, TOpenUrl openUrl, QWidget* parent)
    : TPlannedDialog(model.Plan(), parent), model_(std::move(model)), folder_(std::move(folder)),
      openUrl_(std::move(openUrl)) {
    if (!openUrl_) openUrl_ = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    for (const TDialogControl& c : model_.Plan().Controls) controls_.push_back(Control<QWidget>(c.Name.c_str()));
    // The folder as the system names it, which Windows-1251 may not hold.
    if (auto* edit = Control<QLineEdit>("Edit1")) {
        edit->setText(folder_);
        edit->setCursorPosition(0);
    }
}

void TAboutWindow::ShowError(const std::string& text) {
    SystemMessageBox({ApplicationTitle(), text, TBoxIcon::Error});
}

} // namespace zk
