#include "ui/win32/Unit1.h"

#include <algorithm>

#include "common/Cp1251.h"
#include "ui/win32/Controls.h"
#include "ui/win32/Fonts.h"
#include "ui/win32/MessageBoxes.h"
#include "ui/win32/Unit2.h"
#include "ui/win32/WinText.h"

namespace zk {

namespace {
constexpr UINT kTimer1Message = WM_APP + 1;
constexpr UINT kTimer2Message = WM_APP + 2;
constexpr UINT kFirstFrameMessage = WM_APP + 3;

} // namespace

TForm1::TForm1()
    : Timer1(kTimer1Message), Timer2(kTimer2Message), plan_(SplashPlan()), label1Text_(ToWide(plan_.Closing.Text)) {
    // Borderless and alpha-blended; being unowned, it has a button on the task bar.
    CreateHandle(WS_EX_LAYERED, kFormClass, ToWide(plan_.Caption), WS_POPUP, 0, 0,
                 ScreenScale().ToDevice(plan_.Client.Width), ScreenScale().ToDevice(plan_.Client.Height), nullptr);
    Timer1.SetWindow(Handle());
    Timer2.SetWindow(Handle());
    image1_ = LoadPicture(plan_.Picture.Picture);
    Terminate = [] { PostQuitMessage(0); };
    SetLayeredWindowAttributes(Handle(), 0, static_cast<BYTE>(timeline_.BlendValue()), LWA_ALPHA);
    CentreOnScreen(Handle());
}

TForm1::~TForm1() {
    Timer1.Stop();
    Timer2.Stop();
    if (image1_ != nullptr) DeleteObject(image1_);
}

void TForm1::StartTimeline() {
    timeline_.Start();
    Apply();
}

void TForm1::Show() {
    ShowWindow(Handle(), SW_SHOW);
    // A layered window takes its blend value again once it is on the screen.
    SetLayeredWindowAttributes(Handle(), 0, static_cast<BYTE>(timeline_.BlendValue()), LWA_ALPHA);
    UpdateWindow(Handle());
}

void TForm1::SetGameWindow(TForm2* game) {
    GameVisible = [game] { return game->IsShown(); };
    ShowGameModal = [game] { game->ShowModal(); };
}

int TForm1::AlphaBlendValue() const {
    BYTE alpha = 255;
    DWORD flags = 0;
    if (!GetLayeredWindowAttributes(Handle(), nullptr, &alpha, &flags) || !(flags & LWA_ALPHA))
        return 255;
    return alpha;
}

namespace {

// The timer as the timeline has it; a running timer with the right interval
// keeps its schedule.
void ApplyTimer(TPreciseTimer& timer, bool enabled, int interval) {
    if (!enabled) {
        if (timer.Enabled()) timer.Stop();
    } else if (!timer.Enabled() || timer.Interval() != interval) {
        timer.Start(interval);
    }
}

} // namespace

void TForm1::Apply() {
    if (AlphaBlendValue() != timeline_.BlendValue()) {
        SetLayeredWindowAttributes(Handle(), 0, static_cast<BYTE>(timeline_.BlendValue()), LWA_ALPHA);
        // A wait of no time hands the new value to the window system in this
        // tick (Wine sends it to the X server only when the thread waits).
        MsgWaitForMultipleObjectsEx(0, nullptr, 0, QS_ALLINPUT, 0);
    }
    // The timers after the blend value, so that a fade's schedule starts
    // once its first step is on the screen.
    ApplyTimer(Timer1, timeline_.Timer1Enabled(), timeline_.Timer1Interval());
    ApplyTimer(Timer2, timeline_.Timer2Enabled(), timeline_.Timer2Interval());
    if (label1Shown_ != timeline_.TextShown()) {
        label1Shown_ = timeline_.TextShown();
        const RECT r = Label1Rect();
        InvalidateRect(Handle(), &r, FALSE);
        UpdateWindow(Handle());
    }
}

void TForm1::Timer1Timer() {
    // A tick that still arrives after the end changes nothing.
    if (timeline_.Ended()) return;
    if (timeline_.Timer1Tick(GameVisible && GameVisible())) {
        Apply();
        ShowWindow(Handle(), SW_HIDE);
        if (ShowGameModal) ShowGameModal();
        Show();
        // The first fade step comes in the same tick that returns from the game.
        timeline_.GameClosed();
    }
    Apply();
    if (timeline_.Ended() && Terminate) Terminate();
}

void TForm1::Timer2Timer() {
    timeline_.Timer2Tick();
    Apply();
}

HFONT TForm1::Label1Font() {
    return ScaledFont(SansSerifFont(plan_.Closing.FontPixels, plan_.Closing.Bold), WindowScale(Handle()));
}

RECT TForm1::Label1Rect() {
    const TDisplayScale scale = WindowScale(Handle());
    const TSize size = LabelSize(Label1Font(), label1Text_);
    const int left = scale.ToDevice(plan_.Closing.Bounds.Left), top = scale.ToDevice(plan_.Closing.Bounds.Top);
    return {left, top, left + size.Width, top + size.Height};
}

void TForm1::Paint(HDC dc) {
    // Drawn off the screen first, so that a blink never shows the picture
    // without the text or the other way round.
    const TDisplayScale scale = WindowScale(Handle());
    const int width = scale.ToDevice(plan_.Client.Width), height = scale.ToDevice(plan_.Client.Height);
    HDC buffer = CreateCompatibleDC(dc);
    HBITMAP canvas = CreateCompatibleBitmap(dc, width, height);
    HGDIOBJ oldCanvas = SelectObject(buffer, canvas);
    const RECT all{0, 0, width, height};
    FillRect(buffer, &all, GetSysColorBrush(COLOR_BTNFACE));
    const TRect& picture = plan_.Picture.Bounds;
    if (image1_ != nullptr)
        DrawPicture(buffer, scale.ToDevice(picture.Left), scale.ToDevice(picture.Top), scale.ToDevice(picture.Width),
                    scale.ToDevice(picture.Height), image1_);
    if (label1Shown_) {
        const RECT label = Label1Rect();
        const int32_t colour = plan_.Closing.Colour;
        HGDIOBJ oldFont = SelectObject(buffer, Label1Font());
        SetBkMode(buffer, TRANSPARENT);
        SetTextColor(buffer, RGB((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF));
        DrawLine(buffer, label.left, label.top, label1Text_);
        SelectObject(buffer, oldFont);
    }
    BitBlt(dc, 0, 0, width, height, buffer, 0, 0, SRCCOPY);
    SelectObject(buffer, oldCanvas);
    DeleteObject(canvas);
    DeleteDC(buffer);
}

LRESULT TForm1::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(Handle(), &ps);
        Paint(dc);
        EndPaint(Handle(), &ps);
        if (!painted_) {
            painted_ = true;
            PostMessageW(Handle(), kFirstFrameMessage, 0, 0);
        }
        return 0;
    }
    case kFirstFrameMessage:
        if (FirstFrameShown) RunHandler(FirstFrameShown);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case kTimer1Message:
        if (Timer1.Accept(wParam)) Timer1Timer();
        return 0;
    case kTimer2Message:
        if (Timer2.Accept(wParam)) Timer2Timer();
        return 0;
    case WM_CLOSE:
        if (!timeline_.CloseAllowed()) return 0;
        break;
    default:
        break;
    }
    return TWindow::WndProc(message, wParam, lParam);
}

} // namespace zk
