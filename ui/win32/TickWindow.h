#pragma once
#include <windows.h>

#include <functional>

#include "ui/win32/PreciseTimer.h"
#include "ui/win32/Window.h"

namespace zk {

// A timer of its own, not tied to a visible window: a message-only window
// that runs the handler at every tick of its precise timer.
class TTickWindow : public TWindow {
public:
    // Stopped until started.
    TTickWindow(int intervalMs, std::function<void()> tick);
    ~TTickWindow() override;

    TPreciseTimer Timer;

protected:
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    std::function<void()> tick_;
};

// A key counts as down when the high-order bit of its state is set, as the
// thread's keyboard input has left it; the toggle bit alone does not count.
bool KeyIsDown(int virtualKey);

} // namespace zk
