#pragma once
#include <string>

#include "common/DialogPlan.h"

namespace zk {

// The splash window's timeline: three seconds of the opaque picture, the game
// window shown modally once, then a fade of 255 steps (one per tick of
// Timer1, every 5 ms) while "Программа закрывается..." blinks every 500 ms
// (Timer2), and the end of the program when the window is fully transparent.
//
// A front-end creates it with the window, enables Timer1 at start-up with
// Start(), and after every call sets its two timers, the window's blend
// value and the text's visibility from what the timeline says:
//
//   if (timeline.Timer1Tick(gameWindowVisible)) {
//       apply the timers; hide the splash; show the game modally; show the splash;
//       timeline.GameClosed();
//   }
//   apply the timers, the blend value and the text; if (timeline.Ended()) quit.
class TSplashTimeline {
public:
    static constexpr int FirstShowMs = 3000;
    static constexpr int FadeStepMs = 5;
    static constexpr int BlinkMs = 500;
    static constexpr int Opaque = 255;

    // Start-up enables Timer1: its first tick comes FirstShowMs later.
    void Start() { timer1Enabled_ = true; }

    // A tick of Timer1. Gives true when the game window is to be shown now
    // (the game has not been shown yet and its window is not visible):
    // Timer1 is then disabled, and the front-end hides the splash, shows the
    // game modally, shows the splash again and calls GameClosed(), which
    // ends the tick. Otherwise the tick is done: the blend value has dropped
    // by one.
    bool Timer1Tick(bool gameVisible);
    // The rest of the tick that showed the game: Timer1 restarts at 5 ms,
    // Timer2 starts, and the first fade step happens at once.
    void GameClosed();
    // A tick of Timer2: the closing text appears or disappears.
    void Timer2Tick() { textShown_ = !textShown_; }

    bool Timer1Enabled() const { return timer1Enabled_; }
    int Timer1Interval() const { return timer1Interval_; }
    bool Timer2Enabled() const { return timer2Enabled_; }
    int Timer2Interval() const { return BlinkMs; }
    // The window's alpha blend value, 255 (opaque) down to 0.
    int BlendValue() const { return blend_; }
    // Whether "Программа закрывается..." is shown.
    bool TextShown() const { return textShown_; }
    // False until the game window has been shown and closed.
    bool GameShown() const { return gameShown_; }
    // Whether a request to close the splash (Alt+F4, the window system's
    // close, the program's end) closes it: only once the fade is over, since
    // the splash ends only with its fade.
    bool CloseAllowed() const { return Ended(); }
    // The fade is over: the program is to end. Both timers are disabled.
    bool Ended() const { return blend_ == 0; }

private:
    void FadeStep();

    bool timer1Enabled_ = false;
    int timer1Interval_ = FirstShowMs;
    bool timer2Enabled_ = false;
    int blend_ = Opaque;
    bool textShown_ = false;
    bool gameShown_ = false;
};

// The closing text (Windows-1251).
std::string ClosingText();

// The splash window as designed: borderless, its caption the program's
// title, the picture filling it and the closing text drawn over the picture
// (which shows through around the letters), in its font and colour, hidden
// until the fade. The text takes the size of its letters: only its corner
// counts.
struct TSplashPlan {
    std::string Caption;
    TSize Client;
    TDialogControl Picture; // Image1
    TDialogControl Closing; // Label1
};
// Made once the title is set.
TSplashPlan SplashPlan();

} // namespace zk
