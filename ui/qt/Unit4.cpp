#include "ui/qt/Unit4.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "common/HelpWindowPlan.h"
#include "ui/qt/QtText.h"

namespace zk {

TForm4::TForm4(QWidget* parent)
    : TPlannedDialog(HelpWindowPlan(), parent), Image1(Control<QLabel>("Image1")),
      Memo1(Control<QPlainTextEdit>("Memo1")), Button1(Control<QPushButton>("Button1")) {}

std::string TForm4::MemoText() const { return FromQLines(Memo1->toPlainText()); }

void TForm4::Act(TDialogAction action) {
    if (action == TDialogAction::Close) CloseDialog();
}

} // namespace zk
