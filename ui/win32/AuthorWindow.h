#pragma once
#include <windows.h>

#include <cstdint>
#include <memory>

#include "common/AuthorWindowModel.h"
#include "common/KeyWatcher.h"
#include "ui/win32/TickWindow.h"
#include "ui/win32/Window.h"

namespace zk {

// Holds the author's three pictures; never shown.
class TNewForm {
public:
    TNewForm();
    ~TNewForm();
    TNewForm(const TNewForm&) = delete;
    TNewForm& operator=(const TNewForm&) = delete;

    HBITMAP Image1 = nullptr;
    HBITMAP Image6 = nullptr;
    HBITMAP Image7 = nullptr;
};

class tFotoAutor;

// The author window itself: a fixed dialog on which Esc does nothing and
// Enter presses the button only when the button has the focus.
class TAuthorForm : public TDialogWindow {
public:
    explicit TAuthorForm(tFotoAutor& owner);
    using TDialogWindow::AddControl;
    using TDialogWindow::CloseModal;
    using TDialogWindow::SetClientSize;

    enum : int { PhotoId = 100, BioMemoId = 101, CloseButtonId = 102 };

protected:
    void ButtonClick(int id) override;
    bool Message(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) override;

private:
    tFotoAutor& owner_;
};

// Watches the keyboard for the hidden key sequence and, once it has been
// typed, shows the author window. One watcher instance lives for the whole
// program; each opening of the window is a short-lived instance of its own.
class tFotoAutor {
public:
    ~tFotoAutor();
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
    // Shift and Esc both down close the window: looked at whenever a key
    // changes while the window is open.
    void CloseKeyTimerTick();
    void PhotoClick();
    void CloseButtonClick();

    std::unique_ptr<TAuthorForm> AuthorForm;
    HWND Photo = nullptr;
    HWND CloseButton = nullptr;
    HWND BioMemo = nullptr;
    std::unique_ptr<TOneShotTimer> WatchTimer; // set to the watcher's deadline
    int CloseKeyWatch = 0;                     // the close keys' check, on every key change
    int KeyWatch = 0;                          // the watcher's, on every key change
    std::unique_ptr<TOneShotTimer> OpenTimer;  // opens the window from the message loop
    std::unique_ptr<TAuthorWatch> Watch;       // the watcher's timing: KeyFlags, LastKeyTime and the keys last seen
    uint8_t PhotoNumber = 0;
    std::unique_ptr<TNewForm> NewForm;

private:
    tFotoAutor() = default;
    void ShowHolderPicture(HBITMAP picture);
    class TPort;
    std::unique_ptr<TPort> port_;
};

} // namespace zk
