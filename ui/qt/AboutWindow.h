#pragma once
#include <QString>
#include <QUrl>
#include <functional>
#include <vector>

#include "common/AboutModel.h"
#include "ui/qt/PlannedDialog.h"

namespace zk {

// The about window, built from its model's plan, with the folder of the
// program's files as the system names it and a button that opens that folder
// in the desktop's file manager. Built once at start-up, shown modally with
// exec().
class TAboutWindow : public TPlannedDialog, private TAboutScreen {
    Q_OBJECT
public:
    // openUrl shows a folder in the file manager, true when it could; the
    // program's is the desktop's own.
    using TOpenUrl = std::function<bool(const QUrl&)>;
    TAboutWindow(TAboutModel model, QString folder, TOpenUrl openUrl = {}, QWidget* parent = nullptr);

    const TAboutModel& Model() const { return model_; }
    // The controls in the model's order.
    const std::vector<QWidget*>& Controls() const { return controls_; }
    // The folder as the file manager is handed it.
    QUrl FolderUrl() const { return QUrl::fromLocalFile(folder_); }

protected:
    void Act(TDialogAction action) override { model_.Act(action, *this, *this); }

private:
    // TAboutScreen: the folder as a path, never through a shell.
    bool ShowFolder() override { return openUrl_(FolderUrl()); }
    void ShowError(const std::string& text) override;

    TAboutModel model_;
    QString folder_;
    TOpenUrl openUrl_;
    std::vector<QWidget*> controls_;
};

} // namespace zk
