#include "ui/qt/Unit4.h"

#include <QShowEvent>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>

#include "common/App.h"
#include "common/Cp1251.h"
#include "common/WindowDesigns.h"
#include "common/WindowTexts.h"
#include "common/TextHelpers.h"
#include "ui/qt/Pictures.h"
#include "ui/qt/Fonts.h"
#include "ui/qt/Forms.h"
#include "ui/qt/Handlers.h"
#include "ui/qt/Pointer.h"
#include "ui/qt/QtText.h"

namespace zk {

TForm4::TForm4(QWidget* parent)
    : TFormDialog(parent) {
    setObjectName(QStringLiteral("Form4"));
    setFont(SansSerifFont(PointsToPixels(8)));
    using D = THelpWindowDesign;
    setFixedSize(D::Width, D::Height);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->move(D::PictureLeft, D::PictureTop);
    InitPictures();
    const QPixmap picture(QStringLiteral(":/help.bmp"));
    if (!picture.isNull()) {
        Image1->setPixmap(picture);
        Image1->resize(picture.size());
    } else {
        Image1->resize(0, 0);
        Image1->hide();
    }

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(D::Memo.Left, D::Memo.Top, D::Memo.Width, D::Memo.Height);
    Memo1->setFont(SansSerifFont(D::MemoFontPixels, true));
    Memo1->setReadOnly(true);
    Memo1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    Memo1->setFocusPolicy(Qt::StrongFocus);
    Memo1->setTabChangesFocus(true);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    Button1 = new QPushButton(ToQ(W("Понятно!")), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(D::Button.Left, D::Button.Top, D::Button.Width, D::Button.Height);
    Button1->setToolTip(ToQ(W("То же самое, что и кнопка \"OK\"")));
    // Not the window's default button: an auto-default button would become
    // one once it had been focused, and Enter on the memo would press it.
    Button1->setAutoDefault(false);
    ConnectHandler(Button1, &QPushButton::clicked, this, &TForm4::Button1Click);

    setTabOrder(Memo1, Button1);
    FormCreate();
}

void TForm4::FormCreate() {
    setWindowTitle(ToQ(Fill(W("Справка по программе \"%s\""), {ApplicationTitle()})));
    Memo1->setPlainText(ToQLines(Fill(HelpTextFormat(), {ApplicationTitle()})));
}

std::string TForm4::MemoText() const {
    return FromQLines(Memo1->toPlainText());
}

void TForm4::Button1Click() { accept(); }

void TForm4::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) {
        CentreOnScreen(this);
        Memo1->setFocus(Qt::OtherFocusReason);
    }
    QDialog::showEvent(event);
}

} // namespace zk
