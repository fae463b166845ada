#pragma once
#include <QWidget>
#include <functional>

#include "common/SplashTimeline.h"

class QLabel;
class QTimer;

namespace zk {

class TForm2;

// The splash window, the application's main window: the title picture for
// three seconds at start, then the game window modally, then the picture
// again fading out in 255 steps of 5 ms while "Программа закрывается..."
// blinks on it; the program ends when it is fully transparent. The timeline
// decides each step; the window applies it to its timers, its opacity and
// the text.
class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);

    // Timer1 at 3000 ms, GameShown false.
    void FormCreate();
    // Start-up enables Timer1: its first tick comes 3000 ms later.
    void EnableTimer1();
    void Timer1Timer();
    void Timer2Timer();

    // The game window that the first tick shows modally.
    void SetGameWindow(TForm2* game);
    // Tests put their own game window and end of the program in place.
    std::function<bool()> GameVisible;
    std::function<void()> ShowGameModal;
    std::function<void()> Terminate; // by default the application's quit()
    // Runs once, from the event loop just after the window's first frame has
    // been painted, after the closing text's size and the icon: start-up
    // work that the first frame does not need.
    std::function<void()> FirstFrameShown;

    // The window's alpha blend value, 255 (opaque) down to 0.
    int AlphaBlendValue() const { return alphaBlendValue_; }
    void SetAlphaBlendValue(int value);

    QLabel* Image1;
    QLabel* Label1;
    QTimer* Timer1;
    QTimer* Timer2;
    // False until the game window has been shown and closed.
    bool GameShown = false;

protected:
    void closeEvent(QCloseEvent* event) override;
    // The first paint: the closing text's size and the program's icon follow
    // from the event loop, once the frame is on its way to the screen, since
    // the frame needs neither.
    void paintEvent(QPaintEvent* event) override;

private:
    // Sets both timers as the timeline says.
    void ApplyTimers();

    TSplashTimeline timeline_;
    int alphaBlendValue_ = 255;
    bool painted_ = false;
};

} // namespace zk
