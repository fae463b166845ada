#pragma once
#include <QString>
#include <QUrl>
#include <functional>
#include <vector>

#include "common/AboutModel.h"
#include "ui/qt/Forms.h"

class QWidget;

namespace zk {

// The about window, «О программе...»: the model's texts and the folder of
// the program's files, with a button that opens that folder in the desktop's
// file manager. Built once at start-up, shown modally with exec().
class TAboutWindow : public TFormDialog {
    Q_OBJECT
public:
    // openUrl shows a folder in the file manager, true when it could; the
    // program's is the desktop's own. folder: the model's folder as the
    // system names it.
    using TOpenUrl = std::function<bool(const QUrl&)>;
    TAboutWindow(TAboutModel model, QString folder, TOpenUrl openUrl = {}, QWidget* parent = nullptr);

    const TAboutModel& Model() const { return model_; }
    // The controls in the model's order.
    const std::vector<QWidget*>& Controls() const { return controls_; }
    // The folder as the file manager is handed it.
    QUrl FolderUrl() const;

    void ButtonClick(size_t item);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Act(TAboutAction action);

    TAboutModel model_;
    QString folder_;
    TOpenUrl openUrl_;
    std::vector<QWidget*> controls_;
};

} // namespace zk
