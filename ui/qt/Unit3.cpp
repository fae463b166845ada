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

void TForm3::FormShow() {
    const TParamsDialog::TOpened opened = model_.Open();
    SetEditTexts({opened.Texts.begin(), opened.Texts.end()});
    if (opened.Error) RunHandler(this, [&] { throw EConvertError(*opened.Error); });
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

void TForm3::Button2Click() { reject(); }

void TForm3::Act(TDialogAction action) {
    switch (action) {
    case TDialogAction::Apply: Button3Click(); break;
    case TDialogAction::ApplyAndClose: Button1Click(); break;
    case TDialogAction::Close: Button2Click(); break;
    case TDialogAction::None: break;
    }
}

void TForm3::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) {
        FormShow();
        CentreOnScreen(this);
    }
    QDialog::showEvent(event);
}

} // namespace zk
