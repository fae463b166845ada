#pragma once
#include <windows.h>

#include <memory>

#include "common/AuthorDialog.h"
#include "ui/win32/PlannedDialog.h"
#include "ui/win32/TickWindow.h"

namespace zk {

// The author window itself, built from its model's plan.
class TAuthorForm : public TAuthorDialog<TPlannedDialog> {
public:
    // The controls' ids, which the planned dialog gives in the plan's order.
    enum : int { PhotoId = 100, BioMemoId = 101, CloseButtonId = 102 };
};

// Watches the keyboard for the hidden key sequence and, once it has been
// typed, shows the author window. One watcher instance lives for the whole
// program; each opening of the window is a short-lived instance of its own.
class tFotoAutor : private TAuthorWatchPort {
public:
    ~tFotoAutor() override;
    tFotoAutor(const tFotoAutor&) = delete;
    tFotoAutor& operator=(const tFotoAutor&) = delete;

    // The watcher: from now on it looks at the keys whenever one of them
    // changes, and WatchTimer wakes it for its deadline (the time-out of the
    // progress) when no key changes first; at rest nothing runs. The caller
    // keeps the instance for the life of the program.
    static tFotoAutor* CreateWatcher();
    // A window instance: builds the author window, shows it modally and
    // returns once it has been closed; the caller then destroys it.
    static std::unique_ptr<tFotoAutor> CreateAuthorWindow();

    // The watcher's wake: a key changed, or WatchTimer came.
    void WatchTimerTick();
    // The close keys' check: looked at whenever a key changes while the
    // window is open.
    void CloseKeyTimerTick();

    std::unique_ptr<TAuthorForm> AuthorForm;
    std::unique_ptr<TOneShotTimer> WatchTimer; // set to the watcher's deadline
    int CloseKeyWatch = 0;                     // the close keys' check, on every key change
    int KeyWatch = 0;                          // the watcher's, on every key change
    std::unique_ptr<TOneShotTimer> OpenTimer;  // opens the window from the message loop
    std::unique_ptr<TAuthorWatch> Watch;       // the watcher's timing: KeyFlags, LastKeyTime and the keys last seen

private:
    tFotoAutor() = default;
    // The watcher's port: the thread's key state, its one timer, and the
    // window opened from the message loop, not inside the key message that
    // completed the sequence.
    bool KeyDown(int virtualKey) override { return KeyIsDown(virtualKey); }
    void StartWatchTimer(int ms) override { WatchTimer->Start(ms); }
    void StopWatchTimer() override { WatchTimer->Stop(); }
    void OpenSoon() override { OpenTimer->Start(0); }
    void ShowAuthorWindow() override { CreateAuthorWindow(); } // destroyed as soon as it returns
};

} // namespace zk
