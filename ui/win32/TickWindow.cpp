/*
 * Turns a precise timer's posted messages into handler calls through a message-only window; ticks
 * posted before a stop or restart are swallowed.
 */
#include "ui/win32/TickWindow.h"

#include <cstdlib>

namespace zk {

namespace {
constexpr UINT kTickMessage = WM_APP + 10;
} // namespace

TTickWindow::TTickWindow(int intervalMs, std::function<void()> tick)
    : Timer(kTickMessage), tick_(std::move(tick)) {
    CreateHandle(0, kFormClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE);
    Timer.SetWindow(Handle());
    Timer.SetInterval(intervalMs);
}

TTickWindow::~TTickWindow() { Timer.Stop(); }

LRESULT TTickWindow::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kTickMessage) {
        if (Timer.Accept(wParam) && tick_) tick_();
        return 0;
    }
    return TWindow::WndProc(message, wParam, lParam);
}

// The toggle bit alone gives 1; a set high bit makes the value negative, so -127 passes as 127.
bool KeyIsDown(int virtualKey) { return std::abs(static_cast<int>(GetKeyState(virtualKey))) > 1; }

} // namespace zk
