#pragma once
#include <string>

#include "ui/qt/PlannedDialog.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace zk {

// The help window, built from its plan. Created once at start-up, after the
// program title is set; shown modally with exec() (or ShowModal()).
class TForm4 : public TPlannedDialog {
    Q_OBJECT
public:
    explicit TForm4(QWidget* parent = nullptr);

    int ShowModal() { return exec(); }
    void Button1Click() { CloseDialog(); }
    // The memo's text as stored (Windows-1251, CR LF between lines).
    std::string MemoText() const;

    QLabel* Image1;
    QPlainTextEdit* Memo1;
    QPushButton* Button1;

protected:
    void Act(TDialogAction action) override;
};

} // namespace zk
