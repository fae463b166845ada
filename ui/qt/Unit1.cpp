#include "ui/qt/Unit1.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPixmap>
#include <QTimer>
#include <algorithm>

#include "common/App.h"
#include "common/Cp1251.h"
#include "ui/qt/Pictures.h"
#include "ui/qt/Unit2.h"
#include "ui/qt/Fonts.h"
#include "ui/qt/Handlers.h"
#include "ui/qt/Pointer.h"
#include "ui/qt/QtText.h"
#include "ui/qt/WindowSystem.h"

namespace zk {

namespace {
constexpr int kSplashWidth = 400;
constexpr int kSplashHeight = 300;
constexpr int kFirstShowMs = 3000;
constexpr int kFadeStepMs = 5;
constexpr int kBlinkMs = 500;
} // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
    InitPictures();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(ToQ(ApplicationTitle()));
    setFixedSize(kSplashWidth, kSplashHeight);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, kSplashWidth, kSplashHeight);
    Image1->setPixmap(QPixmap(QStringLiteral(":/splash.bmp")));

    // Drawn over the picture, which shows through around the letters.
    Label1 = new QLabel(ToQ(W("Программа закрывается...")), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(SansSerifFont(32));
    QPalette red = Label1->palette();
    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
    Label1->setPalette(red);
    Label1->setAutoFillBackground(false);
    Label1->move(8, 160);
    Label1->adjustSize();
    Label1->hide();

    Timer1 = new QTimer(this);
    Timer1->setTimerType(Qt::PreciseTimer);
    ConnectHandler(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    Timer2 = new QTimer(this);
    // A coarse timer would show the text up to 25 ms after the 500 ms mark.
    Timer2->setTimerType(Qt::PreciseTimer);
    Timer2->setInterval(kBlinkMs);
    ConnectHandler(Timer2, &QTimer::timeout, this, &TForm1::Timer2Timer);

    Terminate = [] { QCoreApplication::quit(); };
    SetAlphaBlendValue(255);
    CentreOnScreen(this);
    FormCreate();
}

void TForm1::FormCreate() {
    Timer1->setInterval(kFirstShowMs);
    GameShown = false;
}

void TForm1::SetGameWindow(TForm2* game) {
    GameVisible = [game] { return game->isVisible(); };
    ShowGameModal = [game] { game->ShowModal(); };
}

void TForm1::SetAlphaBlendValue(int value) {
    alphaBlendValue_ = std::clamp(value, 0, 255);
    setWindowOpacity(alphaBlendValue_ / 255.0);
    // Every step of the fade reaches the screen in its own tick.
    SendToWindowSystem();
}

void TForm1::Timer1Timer() {
    if (!GameShown && !(GameVisible && GameVisible())) {
        Timer1->stop();
        hide();
        if (ShowGameModal) ShowGameModal();
        show();
        Timer1->start(kFadeStepMs);
        Timer2->start();
        GameShown = true;
    }
    // The first fade step comes in the same tick that returns from the game.
    if (alphaBlendValue_ == 0) return;
    SetAlphaBlendValue(alphaBlendValue_ - 1);
    if (alphaBlendValue_ == 0) {
        Timer1->stop();
        Timer2->stop();
        if (Terminate) Terminate();
    }
}

void TForm1::Timer2Timer() { Label1->setVisible(!Label1->isVisible()); }

} // namespace zk
