#include "ui/qt/Unit3.h"

#include <QShowEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cstdio>
#include <limits>

#include "common/Cp1251.h"
#include "common/TextFiles.h"
#include "common/TextHelpers.h"
#include "ui/qt/Fonts.h"
#include "ui/qt/Forms.h"
#include "ui/qt/Handlers.h"
#include "ui/qt/Pointer.h"
#include "ui/qt/QtText.h"
#include "settings/Settings.h"
#include "settings/SettingsFile.h"

namespace zk {

namespace {

QLabel* NewLabel(QWidget* parent, const char* name, int left, int top, const char* utf8Text,
                 bool bold = false) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    if (bold) {
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
    }
    label->setText(ToQ(W(utf8Text)));
    label->move(left, top);
    label->adjustSize();
    return label;
}

QLineEdit* NewEdit(QWidget* parent, const char* name, int left, int top) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(std::numeric_limits<int>::max());
    edit->setGeometry(left, top, 33, 21);
    return edit;
}

QPushButton* NewButton(QWidget* parent, const char* name, int left, int top, const char* utf8Text) {
    auto* button = new QPushButton(ToQ(W(utf8Text)), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(left, top, 75, 25);
    return button;
}

// The setting's value: the low 32 bits of the filtered number, signed.
int32_t EditValue(const QLineEdit* edit) {
    return static_cast<int32_t>(static_cast<uint32_t>(StrToIntFiltered(FromQ(edit->text()))));
}

int32_t Limited(int32_t value, int32_t low, int32_t high) {
    return MinOf({MaxOf({value, low}), high});
}

} // namespace

TForm3::TForm3(TSettingsFile& settingsFile, TTextFiles& files, QWidget* parent)
    : TFormDialog(parent), settingsFile_(settingsFile), files_(files) {
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(ToQ(W("Параметры игры (настройки игры)")));
    setFont(SansSerifFont(PointsToPixels(8)));
    setFixedSize(342, 148);

    Label1 = NewLabel(this, "Label1", 8, 8, "Размер поля:", true);
    Label2 = NewLabel(this, "Label2", 24, 24, "Ширина:               кубиков");
    Label3 = NewLabel(this, "Label3", 24, 48, "Высота:               кубиков");
    Label4 = NewLabel(this, "Label4", 176, 8, "Размер кубиков:", true);
    Label5 = NewLabel(this, "Label5", 176, 24, "Основной:             пикселов");
    Label6 = NewLabel(this, "Label6", 176, 48, "Погрешность:             пикселов");
    Label7 = NewLabel(this, "Label7", 32, 72, "Количество появляющихся кубиков на поле:");
    Label8 = NewLabel(this, "Label8", 8, 128, "В устанавливаемых значениях есть свои пределы.");
    QPalette red = Label8->palette();
    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
    Label8->setPalette(red);

    Button1 = NewButton(this, "Button1", 40, 96, "OK");
    Button2 = NewButton(this, "Button2", 128, 96, "Отмена");
    Button3 = NewButton(this, "Button3", 216, 96, "Применить");
    Button1->setDefault(true);

    Edit1 = NewEdit(this, "Edit1", 72, 24);
    Edit2 = NewEdit(this, "Edit2", 72, 48);
    Edit3 = NewEdit(this, "Edit3", 232, 24);
    Edit4 = NewEdit(this, "Edit4", 248, 48);
    Edit5 = NewEdit(this, "Edit5", 264, 72);
    Edit3->setToolTip(ToQ(W("Размер появляющихся кубиков на поле")));
    Edit4->setToolTip(ToQ(W("Размер выставляемого кубика меньше погрешности")));

    QWidget* chain[] = {Button1, Button2, Button3, Edit1, Edit2, Edit3, Edit4, Edit5};
    for (size_t i = 1; i < std::size(chain); ++i) setTabOrder(chain[i - 1], chain[i]);
    Button1->setFocus(Qt::OtherFocusReason);

    ConnectHandler(Button1, &QPushButton::clicked, this, &TForm3::Button1Click);
    ConnectHandler(Button2, &QPushButton::clicked, this, &TForm3::Button2Click);
    ConnectHandler(Button3, &QPushButton::clicked, this, &TForm3::Button3Click);
}

void TForm3::FormShow() {
    const TGameSettings& s = GameSettings();
    Edit1->setText(QString::number(s.dlinax));
    Edit2->setText(QString::number(s.dlinay));
    Edit3->setText(QString::number(s.delta));
    Edit4->setText(QString::number(s.zazor));
    Edit5->setText(QString::number(s.count));
}

void TForm3::Button3Click() {
    TGameSettings& s = GameSettings();
    // Each value is stored as soon as it is read: an edit that cannot be
    // converted leaves the ones before it changed.
    s.dlinax = EditValue(Edit1);
    s.dlinay = EditValue(Edit2);
    s.delta = EditValue(Edit3);
    s.zazor = EditValue(Edit4);
    s.count = EditValue(Edit5);

    s.dlinax = Limited(s.dlinax, 10, 100);
    s.dlinay = Limited(s.dlinay, 10, 100);
    s.delta = Limited(s.delta, 5, 30);
    s.zazor = Limited(s.zazor, 0, s.delta / 2 - 1);
    s.count = Limited(s.count, 1, 10);

    settingsFile_.SaveSettings();

    const std::string format =
        W("   Параметры: dlinax = %d; dlinay = %d; delta = %d; zazor = %d; count = %d");
    char line[256];
    std::snprintf(line, sizeof line, format.c_str(), s.dlinax, s.dlinay, s.delta, s.zazor,
                  s.count);
    files_.AppendLine(files_.HistoryPath(), line);
}

void TForm3::Button1Click() {
    Button3Click();
    Button2Click();
}

void TForm3::Button2Click() { reject(); }

void TForm3::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) {
        FormShow();
        CentreOnScreen(this);
    }
    QDialog::showEvent(event);
}

} // namespace zk
