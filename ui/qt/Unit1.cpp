#include "ui/qt/Unit1.h"

#include <QCloseEvent>
#include <QShowEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QPixmap>
#include <QTimer>
#include <algorithm>

#include "ui/qt/Application.h"
#include "ui/qt/Pictures.h"
#include "ui/qt/Unit2.h"
#include "ui/qt/Fonts.h"
#include "ui/qt/Forms.h"
#include "ui/qt/Handlers.h"
#include "ui/qt/Pointer.h"
#include "ui/qt/QtText.h"
#include "ui/qt/WindowSystem.h"

namespace zk {

namespace {

// The closing text takes the size of its text when it is first shown, or
// once the splash's first frame is out if that comes first: laying out a
// text in a font of its own size costs more than that frame, and the text
// is hidden until the fade.
class TClosingLabel : public QLabel {
public:
    using QLabel::QLabel;
    void Size() {
        if (sized_) return;
        sized_ = true;
        adjustSize();
    }

protected:
    void showEvent(QShowEvent* event) override {
        Size();
        QLabel::showEvent(event);
    }

private:
    bool sized_ = false;
};

// A running timer keeps its phase; only a change starts it anew.
void Apply(QTimer* timer, bool enabled, int interval) {
    if (!enabled) {
        timer->stop();
    } else if (!timer->isActive() || timer->interval() != interval) {
        timer->start(interval);
    }
}
} // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
    InitPictures();
    setObjectName(QStringLiteral("Form1"));
    const TSplashPlan plan = SplashPlan();
    setWindowTitle(ToQ(plan.Caption));
    setFixedSize(plan.Client.Width, plan.Client.Height);

    Image1 = new QLabel(this);
    Image1->setObjectName(QString::fromStdString(plan.Picture.Name));
    Image1->setGeometry(QtRect(plan.Picture.Bounds));
    Image1->setPixmap(QPixmap(QStringLiteral(":/%1.bmp").arg(QString::fromStdString(plan.Picture.Picture))));

    // Drawn over the picture, which shows through around the letters.
    const TDialogControl& text = plan.Closing;
    auto* closing = new TClosingLabel(ToQ(text.Text), this);
    Label1 = closing;
    Label1->setObjectName(QString::fromStdString(text.Name));
    Label1->setFont(SansSerifFont(text.FontPixels, text.Bold));
    QPalette colour = Label1->palette();
    colour.setColor(QPalette::WindowText,
                    QColor((text.Colour >> 16) & 0xFF, (text.Colour >> 8) & 0xFF, text.Colour & 0xFF));
    Label1->setPalette(colour);
    Label1->setAutoFillBackground(false);
    Label1->move(text.Bounds.Left, text.Bounds.Top);
    Label1->hide();

    Timer1 = new QTimer(this);
    Timer1->setTimerType(Qt::PreciseTimer);
    ConnectHandler(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    Timer2 = new QTimer(this);
    // A coarse timer would show the text up to 25 ms after the 500 ms mark.
    Timer2->setTimerType(Qt::PreciseTimer);
    Timer2->setInterval(timeline_.Timer2Interval());
    ConnectHandler(Timer2, &QTimer::timeout, this, &TForm1::Timer2Timer);

    Terminate = [] { QCoreApplication::quit(); };
    SetAlphaBlendValue(255);
    CentreOnScreen(this);
    FormCreate();
}

void TForm1::FormCreate() {
    // A fresh timeline drops any earlier progress. Timer1 gets only its interval here and is not
    // started.
    timeline_ = TSplashTimeline();
    Timer1->setInterval(timeline_.Timer1Interval());
    GameShown = timeline_.GameShown();
}

void TForm1::EnableTimer1() {
    timeline_.Start();
    ApplyTimers();
}

void TForm1::SetGameWindow(TForm2* game) {
    // Both lambdas keep the bare pointer, so the game window must live as long as ticks can reach
    // them.
    GameVisible = [game] { return game->isVisible(); };
    ShowGameModal = [game] { game->ShowModal(); };
}

void TForm1::SetAlphaBlendValue(int value) {
    alphaBlendValue_ = std::clamp(value, 0, 255);
    // Qt takes opacity from 0.0 to 1.0: 51 gives 0.2. With an integer divisor every value below
    // 255 would give 0.
    setWindowOpacity(alphaBlendValue_ / 255.0);
    // Every step of the fade reaches the screen in its own tick.
    SendToWindowSystem();
}

void TForm1::ApplyTimers() {
    Apply(Timer1, timeline_.Timer1Enabled(), timeline_.Timer1Interval());
    Apply(Timer2, timeline_.Timer2Enabled(), timeline_.Timer2Interval());
}

void TForm1::Timer1Timer() {
    // A tick that still arrives after the end changes nothing.
    const bool ended = timeline_.Ended();
    if (timeline_.Timer1Tick(GameVisible && GameVisible())) {
        // ShowGameModal returns only once the game window is closed, and its event loop goes on
        // delivering ticks, so the timers must match the timeline before it starts.
        ApplyTimers();
        hide();
        if (ShowGameModal) ShowGameModal();
        show();
        timeline_.GameClosed();
        GameShown = timeline_.GameShown();
    }
    // The flag holds the state before this tick: the tick that reaches the end still sets the last
    // opacity and calls Terminate, while a later one stops here and cannot call it again.
    if (ended) return;
    ApplyTimers();
    SetAlphaBlendValue(timeline_.BlendValue());
    if (timeline_.Ended() && Terminate) Terminate();
}

void TForm1::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (painted_) return;
    painted_ = true;
    // Queued: the frame is handed to the window system once this paint is over.
    QTimer::singleShot(0, this, [this] {
        static_cast<TClosingLabel*>(Label1)->Size();
        if (auto* app = qobject_cast<TApplication*>(QCoreApplication::instance())) app->SetProgramIcon();
        if (FirstFrameShown) RunHandler(this, FirstFrameShown);
    });
}

void TForm1::Timer2Timer() {
    timeline_.Timer2Tick();
    Label1->setVisible(timeline_.TextShown());
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (timeline_.CloseAllowed())
        QWidget::closeEvent(event);
    else
        event->ignore();
}

} // namespace zk
