#include "ui/win32/TickWindow.h"

#include <cstdlib>
#include <vector>

namespace zk {

namespace {
constexpr UINT_PTR kTimerId = 1;
constexpr UINT kKeyChanged = WM_APP + 11;
HWND keyWindow = nullptr; // TKeyChanges's, for the hook
} // namespace

TOneShotTimer::TOneShotTimer(std::function<void()> fire) : fire_(std::move(fire)) {
    CreateHandle(0, kFormClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE);
}

TOneShotTimer::~TOneShotTimer() { Stop(); }

void TOneShotTimer::Start(int ms) {
    // The system's timers take at least USER_TIMER_MINIMUM (10 ms).
    SetTimer(Handle(), kTimerId, static_cast<UINT>(ms < 1 ? 1 : ms), nullptr);
    active_ = true;
}

void TOneShotTimer::Stop() {
    if (active_) KillTimer(Handle(), kTimerId);
    active_ = false;
}

LRESULT TOneShotTimer::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER && wParam == kTimerId) {
        Stop();
        if (fire_) fire_();
        return 0;
    }
    return TWindow::WndProc(message, wParam, lParam);
}

TKeyChanges& TKeyChanges::Instance() {
    // Never destroyed: the hook lasts as long as the thread's windows.
    static TKeyChanges* const changes = new TKeyChanges;
    return *changes;
}

TKeyChanges::TKeyChanges() {
    CreateHandle(0, kFormClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE);
    keyWindow = Handle();
    hook_ = SetWindowsHookExW(WH_GETMESSAGE, &TKeyChanges::MessageHook, nullptr, GetCurrentThreadId());
}

LRESULT CALLBACK TKeyChanges::MessageHook(int code, WPARAM wParam, LPARAM lParam) {
    // Every message any loop of the thread takes from its queue, the key
    // messages that were posted to it included. Only a message taken from
    // the queue changes the key state; a look with PM_NOREMOVE does not, and
    // waking for it could chase the message for ever.
    if (code == HC_ACTION && wParam == PM_REMOVE && keyWindow != nullptr) {
        const UINT message = reinterpret_cast<const MSG*>(lParam)->message;
        if (message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN || message == WM_SYSKEYUP)
            PostMessageW(keyWindow, kKeyChanged, 0, 0);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

int TKeyChanges::Subscribe(std::function<void()> listener) {
    listeners_.emplace(++next_, std::move(listener));
    return next_;
}

void TKeyChanges::Unsubscribe(int id) { listeners_.erase(id); }

LRESULT TKeyChanges::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kKeyChanged) {
        // A listener may open a modal window or unsubscribe another: each
        // runs only while it is still subscribed.
        std::vector<int> ids;
        for (const auto& entry : listeners_) ids.push_back(entry.first);
        for (int id : ids) {
            const auto it = listeners_.find(id);
            if (it == listeners_.end()) continue;
            const std::function<void()> listener = it->second;
            listener();
        }
        return 0;
    }
    return TWindow::WndProc(message, wParam, lParam);
}

// The toggle bit alone gives 1; a set high bit makes the value negative, so -127 passes as 127.
bool KeyIsDown(int virtualKey) { return std::abs(static_cast<int>(GetKeyState(virtualKey))) > 1; }

} // namespace zk
