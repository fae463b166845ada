#include "ui/win32/Unit3.h"

#include "common/TextHelpers.h"
#include "settings/ParamsDialog.h"
#include "ui/win32/MessageBoxes.h"

namespace zk {

TForm3::TForm3(TParamsDialog& model)
    : TPlannedDialog(TParamsDialog::Plan()), Button1(Control("Button1")), Button2(Control("Button2")),
      Button3(Control("Button3")), Edit1(Control("Edit1")), Edit2(Control("Edit2")),
      Edit3(Control("Edit3")), Edit4(Control("Edit4")), Edit5(Control("Edit5")), model_(model) {}

void TForm3::FormShow() {
    const TParamsDialog::TOpened opened = model_.Open();
    SetEditTexts({opened.Texts.begin(), opened.Texts.end()});
    if (opened.Error) RunHandler([&] { throw EConvertError(*opened.Error); });
}

void TForm3::Button3Click() {
    const std::vector<std::string> edits = EditTexts();
    TParamsTexts texts;
    for (size_t i = 0; i < texts.size() && i < edits.size(); ++i) texts[i] = edits[i];
    model_.Apply(texts);
}

void TForm3::Button1Click() {
    Button3Click();
    Button2Click();
}

void TForm3::Button2Click() { CloseModal(); }

void TForm3::Act(TDialogAction action) {
    switch (action) {
    case TDialogAction::Apply: Button3Click(); break;
    case TDialogAction::ApplyAndClose: Button1Click(); break;
    case TDialogAction::Close: Button2Click(); break;
    case TDialogAction::None: break;
    }
}

} // namespace zk
