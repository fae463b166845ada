#pragma once
#include <array>

#include "ui/qt/PlannedDialog.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace zk {

class TParamsDialog;

// The parameters dialog's screen on Qt: built from the dialog's plan, its
// edits filled from the model when it opens and handed to the model's apply
// step on "Применить" or "OK". Created once at start-up, shown modally with
// exec() (or ShowModal()).
class TForm3 : public TPlannedDialog {
    Q_OBJECT
public:
    explicit TForm3(TParamsDialog& model, QWidget* parent = nullptr);

    int ShowModal() { return exec(); }

    // Puts the current settings into the edits.
    void FormShow();
    // The apply step; may throw EConvertError (an edit with too many digits).
    void Button3Click();
    // Apply, then close.
    void Button1Click();
    // Close.
    void Button2Click();

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;
    QLabel* Label7;
    QLabel* Label8;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QLineEdit* Edit3;
    QLineEdit* Edit4;
    QLineEdit* Edit5;

protected:
    void Act(TDialogAction action) override;
    void showEvent(QShowEvent* event) override;

private:
    TParamsDialog& model_;
};

} // namespace zk
