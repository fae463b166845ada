/*
 * Hands the parameters dialog's opening and its button clicks to the model, each time with this
 * form as the screen to work on.
 */
#include "ui/win32/Unit3.h"

#include "settings/ParamsDialog.h"

namespace zk {

// The base is constructed from the plan first; only then are the handles looked up by name.
TForm3::TForm3(TParamsDialog& model)
    : TPlannedDialog(TParamsDialog::Plan()), Button1(Control("Button1")), Button2(Control("Button2")),
      Button3(Control("Button3")), Edit1(Control("Edit1")), Edit2(Control("Edit2")),
      Edit3(Control("Edit3")), Edit4(Control("Edit4")), Edit5(Control("Edit5")), model_(model) {}

void TForm3::FormShow() { model_.Shown(*this); }
void TForm3::Button3Click() { model_.Act(TDialogAction::Apply, *this); }
void TForm3::Button1Click() { model_.Act(TDialogAction::ApplyAndClose, *this); }
void TForm3::Button2Click() { model_.Act(TDialogAction::Close, *this); }
void TForm3::Act(TDialogAction action) { model_.Act(action, *this); }

} // namespace zk
