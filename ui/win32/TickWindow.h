#pragma once
#include <windows.h>

#include <functional>
#include <map>

#include "ui/win32/Window.h"

namespace zk {

// A one-shot timer of its own, not tied to a visible window: a message-only
// window whose system timer runs the handler once, `ms` after Start. No
// thread and no tick while it is stopped.
class TOneShotTimer : public TWindow {
public:
    explicit TOneShotTimer(std::function<void()> fire);
    ~TOneShotTimer() override;

    // Starts (or starts again) the wait.
    void Start(int ms);
    void Stop();
    bool Active() const { return active_; }

protected:
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    std::function<void()> fire_;
    bool active_ = false;
};

// Every change of the keys the thread receives: a message hook of the
// thread sees each key message as any message loop of the thread (the
// program's own, a message box's, a menu's) takes it from the queue, typed
// or posted, and posts a wake to a message-only window of its own. The wake comes before
// any later input, so that the listeners see GetKeyState as that key message
// left it: a key let go before the next message is still seen pressed.
class TKeyChanges : public TWindow {
public:
    // The one instance, made (and its hook set) on first use.
    static TKeyChanges& Instance();

    // The listener runs at every wake until Unsubscribe.
    int Subscribe(std::function<void()> listener);
    void Unsubscribe(int id);

protected:
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    TKeyChanges();
    static LRESULT CALLBACK MessageHook(int code, WPARAM wParam, LPARAM lParam);
    HHOOK hook_ = nullptr;
    std::map<int, std::function<void()>> listeners_;
    int next_ = 0;
};

// A key counts as down when the high-order bit of its state is set, as the
// thread's keyboard input has left it; the toggle bit alone does not count.
bool KeyIsDown(int virtualKey);

} // namespace zk
