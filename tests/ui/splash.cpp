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
    // These two flags start as true, so the EXPECT_FALSE checks on them also fail when
    // ShowGameModal was never called.
    bool splashVisibleDuringGame = true;
    bool timer1ActiveDuringGame = true;

    // The callbacks capture `this`, so they are valid only while this object lives. ShowGameModal
    // returns at once, which the form sees as a player who closes the game immediately.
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

// Qt's own side of the splash: the picture and the label it is made of, and
// its timers; its size, frame, blend and the text's showing are the
// behaviour suite's.
TEST(Splash, CreatedOpaqueWithThePictureAndTheHiddenText) {
    App();
    TForm1 form;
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
    EXPECT_EQ(form.Timer1->timerType(), Qt::PreciseTimer) << "the fade's steps of 5 ms";
    EXPECT_FALSE(form.Timer2->isActive());
    EXPECT_EQ(form.Timer2->interval(), 500);
    EXPECT_EQ(form.Timer2->timerType(), Qt::PreciseTimer) << "the text blinks on the 500 ms marks";
    EXPECT_FALSE(form.GameShown);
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

TEST(Splash, NoGameWhileTheGameWindowIsAlreadyVisible) {
    App();
    Splash s;
    // With the game already visible the tick must skip ShowGameModal yet still take the first fade
    // step, from 255 to 254.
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
    EXPECT_FALSE(s.splashVisibleDuringGame);
    EXPECT_FALSE(s.timer1ActiveDuringGame) << "the fade's timer waits for the game";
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
