/*
 * Fills five edits from the game settings when the dialog is shown and, on apply, turns their
 * texts back into settings. Both directions pass a TParamsTexts, whose entries are matched to the
 * edits by index alone, so the order in Edits() must agree with the order that ParamsEditTexts()
 * and ApplyParameters() use. Applying updates the settings in memory first, then the settings
 * file, then the history. OK is the apply step followed by the close step, and an exception from
 * the first leaves the dialog open.
 */
#include "ui/qt/Unit3.h"

#include <QShowEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <limits>

#include "common/Cp1251.h"
#include "common/TextFiles.h"
#include "common/TextHelpers.h"
#include "ui/qt/Fonts.h"
#include "ui/qt/Forms.h"
#include "ui/qt/Handlers.h"
#include "ui/qt/Pointer.h"
#include "ui/qt/QtText.h"
#include "settings/ParamsApply.h"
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
    // The size is fitted last, because adjustSize() measures the text in the font the label has at
    // that moment; a bold font set afterwards would be cut off.
    label->setText(ToQ(W(utf8Text)));
    label->move(left, top);
    label->adjustSize();
    return label;
}

QLineEdit* NewEdit(QWidget* parent, const char* name, int left, int top) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    // QLineEdit stops at 32767 characters by default. Lifting the limit lets an overlong number
    // reach ApplyParameters() whole instead of being cut silently.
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

} // namespace

TForm3::TForm3(TSettingsFile& settingsFile, TTextFiles& files, QWidget* parent)
    : TFormDialog(parent), settingsFile_(settingsFile), files_(files) {
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(ToQ(W("Параметры игры (настройки игры)")));
    // Set before the children exist, so that they inherit this font and NewLabel() measures with
    // it.
    setFont(SansSerifFont(PointsToPixels(8)));
    setFixedSize(342, 148);

    Label1 = NewLabel(this, "Label1", 8, 8, "Размер поля:", true);
    // The run of spaces leaves a gap for an edit laid over the label: this label starts at x = 24
    // and Edit1 covers x = 72 to 104. The edits are created after the labels, which puts them on
    // top.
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

    // Each neighbouring pair is linked in turn, so Tab goes through the three buttons first and
    // then the edits, although the edits stand higher in the window.
    QWidget* chain[] = {Button1, Button2, Button3, Edit1, Edit2, Edit3, Edit4, Edit5};
    for (size_t i = 1; i < std::size(chain); ++i) setTabOrder(chain[i - 1], chain[i]);
    Button1->setFocus(Qt::OtherFocusReason);

    ConnectHandler(Button1, &QPushButton::clicked, this, &TForm3::Button1Click);
    ConnectHandler(Button2, &QPushButton::clicked, this, &TForm3::Button2Click);
    ConnectHandler(Button3, &QPushButton::clicked, this, &TForm3::Button3Click);
}

void TForm3::FormShow() {
    // A settings file that could not be read at start is read now, so that
    // the dialog shows, and saves, what it holds rather than the defaults.
    RunHandler(this, [this] { settingsFile_.ReloadIfUnread(); });
    const TParamsTexts texts = ParamsEditTexts(GameSettings());
    for (size_t i = 0; i < texts.size(); ++i) Edits()[i]->setText(ToQ(texts[i]));
}

void TForm3::Button3Click() {
    TParamsTexts texts;
    for (size_t i = 0; i < texts.size(); ++i) texts[i] = FromQ(Edits()[i]->text());
    // FailedEdit is 0 when no edit failed. The resulting settings are stored before that test, so
    // after a failure memory holds whatever ApplyParameters() returned, while the throw skips both
    // the settings file and the history line.
    const TParamsApply applied = ApplyParameters(GameSettings(), texts);
    GameSettings() = applied.Settings;
    if (applied.FailedEdit != 0) throw EConvertError(applied.Error);
    settingsFile_.SaveSettings();
    files_.AppendLine(files_.HistoryPath(), applied.HistoryLine);
}

std::array<QLineEdit*, 5> TForm3::Edits() const { return {Edit1, Edit2, Edit3, Edit4, Edit5}; }

void TForm3::Button1Click() {
    Button3Click();
    Button2Click();
}

// OK ends here too, so the result of exec() is the same for OK and cancel and does not tell
// whether anything was applied.
void TForm3::Button2Click() { reject(); }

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
