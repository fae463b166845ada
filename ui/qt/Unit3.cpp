#include "ui/qt/Unit3.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include "common/TextHelpers.h"
#include "settings/ParamsDialog.h"
#include "ui/qt/Handlers.h"
#include "ui/qt/Pointer.h"

namespace zk {

TForm3::TForm3(TParamsDialog& model, QWidget* parent)
    : TPlannedDialog(TParamsDialog::Plan(), parent), model_(model) {
    setObjectName(QStringLiteral("Form3"));
    Label1 = Control<QLabel>("Label1");
    Label2 = Control<QLabel>("Label2");
    Label3 = Control<QLabel>("Label3");
    Label4 = Control<QLabel>("Label4");
    Label5 = Control<QLabel>("Label5");
    Label6 = Control<QLabel>("Label6");
    Label7 = Control<QLabel>("Label7");
    Label8 = Control<QLabel>("Label8");
    Button1 = Control<QPushButton>("Button1");
    Button2 = Control<QPushButton>("Button2");
    Button3 = Control<QPushButton>("Button3");
    Edit1 = Control<QLineEdit>("Edit1");
    Edit2 = Control<QLineEdit>("Edit2");
    Edit3 = Control<QLineEdit>("Edit3");
    Edit4 = Control<QLineEdit>("Edit4");
    Edit5 = Control<QLineEdit>("Edit5");
}

void TForm3::FormShow() { RunHandler(this, [this] { model_.Shown(*this); }); }
void TForm3::Button3Click() { model_.Act(TDialogAction::Apply, *this); }
void TForm3::Button1Click() { model_.Act(TDialogAction::ApplyAndClose, *this); }
void TForm3::Button2Click() { model_.Act(TDialogAction::Close, *this); }
void TForm3::Act(TDialogAction action) { model_.Act(action, *this); }

void TForm3::showEvent(QShowEvent* event) {
    // A spontaneous show event comes from the window system, for example when a minimised window
    // is restored. Refilling the edits then would throw away what the user has typed.
    if (!event->spontaneous()) {
        FormShow();
        CentreOnScreen(this);
    }
    QDialog::showEvent(event);
}

} // namespace zk
