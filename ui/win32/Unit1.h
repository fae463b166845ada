#pragma once
#include <windows.h>

#include <functional>
#include <string>

#include "common/SplashTimeline.h"
#include "ui/win32/PreciseTimer.h"
#include "ui/win32/Window.h"

namespace zk {

class TForm2;

// The splash window, the application's main window: the title picture for
// three seconds at start, then the game window modally, then the picture
// again fading out in 255 steps of 5 ms while "Программа закрывается..."
// blinks on it; the program ends when it is fully transparent. The timeline
// says when; the window applies it to its timers, its blend value and the
// text.
class TForm1 : public TWindow {
public:
    TForm1();
    ~TForm1() override;

    // Shows the window at its blend value.
    void Show();

    // Enables Timer1: its first tick comes three seconds later.
    void StartTimeline();
    void Timer1Timer();
    void Timer2Timer();

    // The game window that the first tick shows modally.
    void SetGameWindow(TForm2* game);
    // Tests put their own game window and end of the program in place.
    std::function<bool()> GameVisible;
    std::function<void()> ShowGameModal;
    std::function<void()> Terminate; // by default the end of the message loop
    // Runs once, from the message loop just after the window's first frame
    // has been painted: start-up work that the first frame does not need.
    std::function<void()> FirstFrameShown;

    const TSplashTimeline& Timeline() const { return timeline_; }
    // The blend value the window has now.
    int AlphaBlendValue() const;
    // Whether the closing text is drawn on the picture now.
    bool Label1Shown() const { return label1Shown_; }

    TPreciseTimer Timer1;
    TPreciseTimer Timer2;

protected:
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // The timers, the blend value and the text as the timeline has them.
    void Apply();
    void Paint(HDC dc);
    // The closing text's font at the window's scale, and its place.
    HFONT Label1Font();
    RECT Label1Rect();

    TSplashTimeline timeline_;
    TSplashPlan plan_;
    std::wstring label1Text_;
    HBITMAP image1_ = nullptr;
    bool label1Shown_ = false;
    bool painted_ = false;
};

} // namespace zk
