#include "ui/qt/Unit1.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <csignal>

#include "common/Cp1251.h"
#include "common/Random.h"
#include "platform/ErrorMode.h"
#include "ui/qt/AuthorWindow.h"
#include "common/LibraryInit.h"
#include "ui/qt/KeyState.h"
#include "tests/ui/platform_test_app.h"
#include "ui/qt/QtText.h"

using namespace zk;

using zk::test::App;

namespace {

// A splash whose game window and end of the program are recorded.
struct Splash {
    TForm1 form;
    int gameShown = 0;
    int terminated = 0;
    bool splashVisibleDuringGame = true;
    bool timer1ActiveDuringGame = true;

    Splash() {
        form.GameVisible = [] { return false; };
        form.ShowGameModal = [this] {
            ++gameShown;
            splashVisibleDuringGame = form.isVisible();
            timer1ActiveDuringGame = form.Timer1->isActive();
        };
        form.Terminate = [this] { ++terminated; };
    }
};

} // namespace

TEST(Splash, CreatedOpaqueWithThePictureAndTheHiddenText) {
    App();
    TForm1 form;
    EXPECT_TRUE(form.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(form.size(), QSize(400, 300));
    EXPECT_EQ(form.Image1->geometry(), QRect(0, 0, 400, 300));
    const QImage picture = form.Image1->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(picture, QImage(QStringLiteral(":/splash.bmp")).convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(picture.size(), QSize(400, 300));
    EXPECT_EQ(FromQ(form.Label1->text()), W("Программа закрывается..."));
    EXPECT_EQ(form.Label1->pos(), QPoint(8, 160));
    EXPECT_EQ(form.Label1->font().pixelSize(), 32);
    EXPECT_EQ(form.Label1->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_FALSE(form.Label1->autoFillBackground());
    EXPECT_TRUE(form.Label1->isHidden());
    EXPECT_FALSE(form.Timer1->isActive());
    EXPECT_EQ(form.Timer1->interval(), 3000);
    EXPECT_FALSE(form.Timer2->isActive());
    EXPECT_EQ(form.Timer2->interval(), 500);
    EXPECT_EQ(form.Timer2->timerType(), Qt::PreciseTimer) << "the text blinks on the 500 ms marks";
    EXPECT_FALSE(form.GameShown);
    EXPECT_EQ(form.AlphaBlendValue(), 255);
    EXPECT_DOUBLE_EQ(form.windowOpacity(), 1.0);
}

// The closing text has the size of its text whenever it is on the screen,
// and from just after the splash's first frame on.
TEST(Splash, TheClosingTextIsSizedToItsText) {
    App();
    TForm1 shown;
    shown.Label1->show();
    EXPECT_EQ(shown.Label1->size(), shown.Label1->sizeHint());
    EXPECT_GT(shown.Label1->width(), 300);

    TForm1 form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QTRY_COMPARE(form.Label1->size(), form.Label1->sizeHint());
    EXPECT_TRUE(form.Label1->isHidden());
    form.hide();
}

TEST(Splash, GameOnceThenTwoHundredFiftyFiveStepsWithTheTextBlinking) {
    App();
    Splash s;
    s.form.show();
    s.form.Timer1->start();
    s.form.Timer1Timer(); // the tick 3000 ms after start: the game, then time 0
    EXPECT_EQ(s.gameShown, 1);
    EXPECT_FALSE(s.splashVisibleDuringGame);
    EXPECT_FALSE(s.timer1ActiveDuringGame);
    EXPECT_TRUE(s.form.isVisible());
    EXPECT_TRUE(s.form.GameShown);
    EXPECT_EQ(s.form.AlphaBlendValue(), 254) << "the first step is in the returning tick";
    EXPECT_TRUE(s.form.Timer1->isActive());
    EXPECT_EQ(s.form.Timer1->interval(), 5);
    EXPECT_EQ(s.form.Timer1->timerType(), Qt::PreciseTimer);
    EXPECT_TRUE(s.form.Timer2->isActive());
    EXPECT_TRUE(s.form.Label1->isHidden());

    // The timers as they would fire: Timer1 every 5 ms, Timer2 every 500 ms.
    int ticks = 0;
    for (int ms = 5; s.terminated == 0 && ms <= 5000; ms += 5) {
        if (ms % 500 == 0) s.form.Timer2Timer();
        s.form.Timer1Timer();
        ++ticks;
        const bool textShown = s.form.Label1->isVisible();
        if (ms < 500 || (ms >= 1000 && ms < 1500)) {
            ASSERT_FALSE(textShown) << ms << " ms";
        } else if (ms < 1000) {
            ASSERT_TRUE(textShown) << ms << " ms";
        }
        if (s.terminated == 0) {
            ASSERT_EQ(s.form.AlphaBlendValue(), 254 - ticks) << ms << " ms";
        }
    }
    EXPECT_EQ(ticks, 254) << "the end comes in the 254th tick after time 0";
    EXPECT_EQ(s.terminated, 1);
    EXPECT_EQ(s.form.AlphaBlendValue(), 0);
    EXPECT_DOUBLE_EQ(s.form.windowOpacity(), 0.0);
    EXPECT_FALSE(s.form.Timer1->isActive());

    // A tick that still arrives changes nothing and opens no game.
    s.form.Timer1Timer();
    EXPECT_EQ(s.form.AlphaBlendValue(), 0);
    EXPECT_EQ(s.terminated, 1);
    EXPECT_EQ(s.gameShown, 1);
}

TEST(Splash, NoGameWhileTheGameWindowIsAlreadyVisible) {
    App();
    Splash s;
    s.form.GameVisible = [] { return true; };
    s.form.Timer1Timer();
    EXPECT_EQ(s.gameShown, 0);
    EXPECT_FALSE(s.form.GameShown);
    EXPECT_EQ(s.form.AlphaBlendValue(), 254);
}

TEST(Splash, TheRealTimersRunTheWholeFadeAfterAGameClosedAtOnce) {
    App();
    Splash s;
    int blendAtEnd = -1;
    s.form.Terminate = [&] {
        ++s.terminated;
        blendAtEnd = s.form.AlphaBlendValue();
    };
    s.form.show();
    s.form.Timer1->start(1); // no need to wait the three seconds here
    EXPECT_TRUE(QTest::qWaitFor([&] { return s.terminated > 0; }, 20000));
    QTest::qWait(50);
    EXPECT_EQ(s.gameShown, 1);
    EXPECT_EQ(s.terminated, 1);
    EXPECT_EQ(blendAtEnd, 0);
}

TEST(StartUp, CommonLibraryInitialisationEndsWithTheRunningWatcher) {
    App();
    signal(SIGXFSZ, SIG_DFL);
    TRandom random;
    tFotoAutor* watcher = InitCommonLibrary(random, 1, FailCriticalErrors);
    EXPECT_EQ(HintHidePause(), 1000000);
    TRandom seeded;
    seeded.Seed(1);
    EXPECT_EQ(random.Next64(), seeded.Next64()) << "the generator takes the seed it is given";
    struct sigaction fileSizeLimit {};
    sigaction(SIGXFSZ, nullptr, &fileSizeLimit);
    EXPECT_EQ(fileSizeLimit.sa_handler, SIG_IGN) << "a write beyond the file-size limit must fail, not end the program";
    ASSERT_NE(watcher, nullptr);
    EXPECT_FALSE(watcher->WatchTimer->isActive()) << "the watcher sleeps until a key changes";
    // The key state records from now on: a key pressed anywhere counts.
    QWidget target;
    QTest::keyPress(&target, Qt::Key_Q);
    EXPECT_TRUE(KeyIsDown('Q'));
    QTest::keyRelease(&target, Qt::Key_Q);
    EXPECT_FALSE(KeyIsDown('Q'));
    delete watcher;
}
