#include "ui/qt/AuthorWindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include "common/Cp1251.h"
#include "tests/ui/platform_test_app.h"
#include "ui/qt/KeyState.h"
#include "ui/qt/QtText.h"

using namespace zk;

using zk::test::App;

namespace {


// Press and release are separate so that a key can stay down across a timer tick, which a key
// click would not allow.
void Key(QWidget* w, Qt::Key key, bool press, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    if (press)
        QTest::keyPress(w, key, mods);
    else
        QTest::keyRelease(w, key, mods);
}

} // namespace

// Qt's own side of the window's controls; their places, texts, clicks and
// keys are the behaviour suite's.
TEST(AuthorWindow, TheQtControlsOfThePlan) {
    App();
    TKeyState::Instance();
    auto w = tFotoAutor::BuildAuthorWindow();
    EXPECT_EQ(FromQ(w->Photo->toolTip()), W("Щелкните по картинке для смены фото"));
    EXPECT_TRUE(w->BioMemo->isReadOnly());
    EXPECT_EQ(w->BioMemo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(w->BioMemo->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(w->BioMemo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_FALSE(w->CloseButton->isDefault());
    EXPECT_FALSE(w->CloseButton->autoDefault());
    EXPECT_TRUE(w->CloseKeyWatch) << "the close keys are looked at on every key change";
}

// A click on Qt is a press and a release over the photo: a press dragged off
// it before the release is none.
TEST(AuthorWindow, APressDraggedOffThePhotoIsNoClick) {
    App();
    TKeyState::Instance();
    auto w = tFotoAutor::BuildAuthorWindow();
    QTest::mouseClick(w->Photo, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    EXPECT_EQ(w->PhotoNumber(), 1);
    QTest::mousePress(w->Photo, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QTest::mouseRelease(w->Photo, Qt::LeftButton, Qt::NoModifier, QPoint(300, 10));
    EXPECT_EQ(w->PhotoNumber(), 1);
    EXPECT_EQ(w->Photo->size(), QSize(205, 256));
}

// The key events themselves wake the watcher: no timer runs at rest, and the
// one timer is set for the time-out while a step is accepted.
TEST(AuthorWindow, TheTypedSequenceOpensTheWindowOnceAndTheWatcherPausesMeanwhile) {
    auto& app = App();
    TKeyState::Instance();
    QWidget target;
    target.show();
    tFotoAutor* watcher = tFotoAutor::CreateWatcher();
    EXPECT_FALSE(watcher->WatchTimer->isActive()) << "nothing runs at rest";
    EXPECT_EQ(watcher->WatchTimer->timerType(), Qt::PreciseTimer);

    int opened = 0;
    bool watcherPaused = false, timerStopped = false, keyIgnored = false;
    QSize size;
    auto closeWhenOpen = [&] {
        QTimer::singleShot(0, [&] {
            auto* form = qobject_cast<TAuthorForm*>(QApplication::activeModalWidget());
            if (!form) return;
            ++opened;
            watcherPaused = watcher->Watch->Watcher().Paused();
            timerStopped = !watcher->WatchTimer->isActive();
            Key(form, Qt::Key_Shift, true, Qt::ShiftModifier);
            Key(form, static_cast<Qt::Key>(KeySequence()[0]), true, Qt::ShiftModifier);
            keyIgnored = !watcher->Watch->Watcher().Watch().KeyFlags[0];
            Key(form, static_cast<Qt::Key>(KeySequence()[0]), false, Qt::ShiftModifier);
            Key(form, Qt::Key_Shift, false);
            size = form->size();
            form->close();
        });
    };
    // Qt key of each step's key: letters, then digits alternately from the
    // keypad and the row; each key pressed and let go before the event loop
    // runs again.
    for (int k = 0; k < KeyStepCount; ++k) {
        const char c = KeySequence()[static_cast<size_t>(k)];
        const Qt::Key key = static_cast<Qt::Key>(c);
        const Qt::KeyboardModifiers mods = k >= FirstDigitStep && k % 2 ? Qt::KeypadModifier : Qt::NoModifier;
        if (k == 0) Key(&target, Qt::Key_Shift, true, Qt::ShiftModifier);
        Key(&target, key, true, mods | (k == 0 ? Qt::ShiftModifier : Qt::NoModifier));
        Key(&target, key, false, mods);
        if (k == 0) Key(&target, Qt::Key_Shift, false);
        if (k == 2) {
            EXPECT_TRUE(watcher->WatchTimer->isActive());
            EXPECT_GT(watcher->WatchTimer->remainingTime(), 4000);
            EXPECT_LE(watcher->WatchTimer->remainingTime(), 5000);
        }
    }
    EXPECT_EQ(opened, 0) << "the window opens from the event loop, not inside the key event";
    closeWhenOpen();
    app.processEvents();
    app.processEvents();
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(watcherPaused);
    EXPECT_TRUE(timerStopped);
    EXPECT_TRUE(keyIgnored) << "a key typed while the window is open does not count";
    EXPECT_EQ(size, QSize(457, 300));
    EXPECT_FALSE(watcher->Watch->Watcher().Paused());
    EXPECT_FALSE(watcher->WatchTimer->isActive());
    const auto& flags = watcher->Watch->Watcher().Watch().KeyFlags;
    EXPECT_TRUE(std::none_of(flags.begin(), flags.end(), [](bool f) { return f; }));
    delete watcher;
}

// The time-out clears the progress when the one timer fires: the sequence
// then starts again with step 0.
TEST(AuthorWindow, TheWatchersTimerClearsTheProgressAtTheTimeOut) {
    App();
    QWidget target;
    target.show();
    tFotoAutor* watcher = tFotoAutor::CreateWatcher();
    Key(&target, Qt::Key_Shift, true, Qt::ShiftModifier);
    Key(&target, static_cast<Qt::Key>(KeySequence()[0]), true, Qt::ShiftModifier);
    Key(&target, static_cast<Qt::Key>(KeySequence()[0]), false, Qt::ShiftModifier);
    Key(&target, Qt::Key_Shift, false);
    EXPECT_TRUE(watcher->Watch->Watcher().Watch().KeyFlags[0]);
    watcher->WatchTimer->start(0); // the deadline, brought forward: too early, nothing changes
    QTest::qWait(20);
    EXPECT_TRUE(watcher->Watch->Watcher().Watch().KeyFlags[0]);
    EXPECT_TRUE(watcher->WatchTimer->isActive()) << "set again for the time-out";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !watcher->Watch->Watcher().Watch().KeyFlags[0]; }, 7000));
    EXPECT_FALSE(watcher->WatchTimer->isActive());
    delete watcher;
}

// Virtual key codes tell the two sets of digits apart: the row's 1 is '1', the keypad's is 0x61. A
// result of 0 means no tracked key.
TEST(KeyState, PhysicalKeysByVirtualKeyCode) {
    const struct {
        quint32 x11;
        int vk;
    } x11[] = {{38, 'A'}, {52, 'Z'}, {24, 'Q'}, {58, 'M'}, {10, '1'}, {19, '0'}, {87, 0x61}, {90, 0x60},
               {81, 0x69}, {50, 0xA0}, {62, 0xA1}, {9, 0x1B}, {36, 0}, {0, 0}, {5, 0}};
    for (const auto& c : x11) EXPECT_EQ(VirtualKeyFromX11(c.x11), c.vk) << c.x11;
    // A press on X11 with the Qt key it typed: a keypad digit key counts only
    // while NumLock makes it type its digit; with NumLock off it is a cursor key.
    const struct {
        quint32 x11;
        int key;
        int vk;
    } pressed[] = {{87, Qt::Key_1, 0x61}, {87, Qt::Key_End, 0},   {79, Qt::Key_7, 0x67},  {79, Qt::Key_Home, 0},
                   {90, Qt::Key_0, 0x60}, {90, Qt::Key_Insert, 0}, {84, Qt::Key_5, 0x65}, {84, Qt::Key_Clear, 0},
                   {10, Qt::Key_1, '1'},  {10, Qt::Key_Exclam, '1'}, {38, 0x0424 /* Cyrillic Ef */, 'A'}};
    // Outside the keypad the physical code decides, not the typed symbol: code 10 stays '1' even
    // when it types an exclamation mark, and code 38 stays 'A' under a Cyrillic layout.
    for (const auto& c : pressed) EXPECT_EQ(VirtualKeyFromX11Press(c.x11, c.key), c.vk) << c.x11 << " " << c.key;
    const struct {
        int key;
        Qt::KeyboardModifiers mods;
        int vk;
    } qt[] = {{Qt::Key_A, Qt::NoModifier, 'A'},
              {Qt::Key_Z, Qt::ShiftModifier, 'Z'},
              {Qt::Key_5, Qt::NoModifier, '5'},
              {Qt::Key_5, Qt::KeypadModifier, 0x65},
              {Qt::Key_0, Qt::KeypadModifier, 0x60},
              {Qt::Key_Shift, Qt::ShiftModifier, 0x10},
              {Qt::Key_Escape, Qt::NoModifier, 0x1B},
              {Qt::Key_F2, Qt::NoModifier, 0},
              {0x0416 /* Cyrillic capital Zhe */, Qt::NoModifier, 0}};
    // A Qt key alone carries less than an X11 code: Shift gives the general 0x10 instead of a left
    // or right code, and a Cyrillic letter gives 0.
    for (const auto& c : qt) EXPECT_EQ(VirtualKeyFromQtKey(c.key, c.mods), c.vk) << c.key;
}

TEST(KeyState, PressReleaseAutoRepeatAndDeactivation) {
    App();
    TKeyState::Instance();
    QWidget target;
    TKeyState& keys = TKeyState::Instance();
    keys.Clear();
    int changes = 0;
    QObject::connect(&keys, &TKeyState::Changed, &target, [&] { ++changes; });
    QTest::keyPress(&target, Qt::Key_K);
    EXPECT_TRUE(KeyIsDown('K'));
    EXPECT_EQ(changes, 1);
    QKeyEvent repeatRelease(QEvent::KeyRelease, Qt::Key_K, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(&target, &repeatRelease);
    EXPECT_TRUE(KeyIsDown('K')) << "an auto-repeat release keeps the key down";
    QTest::keyPress(&target, Qt::Key_K);
    QTest::keyPress(&target, Qt::Key_F2); // a key the program does not know
    EXPECT_EQ(changes, 1) << "no change, no wake";
    QTest::keyRelease(&target, Qt::Key_K);
    EXPECT_FALSE(KeyIsDown('K'));
    QTest::keyPress(&target, Qt::Key_7, Qt::KeypadModifier);
    EXPECT_TRUE(KeyIsDown(0x67));
    EXPECT_FALSE(KeyIsDown('7'));
    QEvent deactivate(QEvent::ApplicationDeactivate);
    QApplication::sendEvent(qApp, &deactivate);
    EXPECT_FALSE(KeyIsDown(0x67));
    EXPECT_EQ(changes, 4);
    for (int bad : {-1, 0, 256, 100000}) EXPECT_FALSE(KeyIsDown(bad));
}
