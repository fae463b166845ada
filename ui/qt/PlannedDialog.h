#pragma once
#include <QDialog>
#include <string>
#include <utility>
#include <vector>

#include "common/DialogPlan.h"
#include "ui/qt/Forms.h"

class QLineEdit;
class QPushButton;

namespace zk {

// A dialog built from its plan: labels, edits, masked edits, memos, pictures and buttons
// named, placed and ordered as the plan says. A button's action, the close
// box's and Esc's goes to Act; the texts of the edits, in plan order, are read
// and set here.
class TMaskEdit;

class TPlannedDialog : public TFormDialog, public TDialogScreen {
    Q_OBJECT
public:
    explicit TPlannedDialog(const TDialogPlan& plan, QWidget* parent = nullptr);

    // TDialogScreen.
    std::vector<std::string> EditTexts() const override;
    void SetEditTexts(const std::vector<std::string>& texts) override;
    void CloseDialog() override { reject(); }
    // A control by its name in the plan.
    template <class T>
    T* Control(const char* name) const {
        return findChild<T*>(QString::fromLatin1(name));
    }
    // The picture control `name` shows the program's picture `picture` at its
    // own size.
    void SetPicture(const std::string& name, const std::string& picture);

    // The masked edits, in plan order.
    const std::vector<TMaskEdit*>& MaskEdits() const { return maskEdits_; }

protected:
    // Carries out a button's action; it runs as the button's handler.
    virtual void Act(TDialogAction action) = 0;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Centres the dialog and gives the focus to its opening control.
    void showEvent(QShowEvent* event) override;
    // A click on a picture that has an action.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TDialogAction closeBox_;
    std::vector<QLineEdit*> edits_;
    TDialogAction escKey_ = TDialogAction::None;
    QWidget* focus_ = nullptr;
    // The pictures that have an action, and the one the left button went
    // down on by a single press and has not come up yet.
    std::vector<std::pair<QWidget*, TDialogAction>> clickable_;
    QWidget* pressed_ = nullptr;

    std::vector<TMaskEdit*> maskEdits_;
};

} // namespace zk
