#pragma once
#include <windows.h>

#include <cstdint>
#include <memory>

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

    // The watcher: WatchTimer polls the keys every 10 ms from now on. The
    // caller keeps the instance for the life of the program.
    static tFotoAutor* CreateWatcher();
    // A window instance: builds the author window, shows it modally and
    // returns once it has been closed; the caller then destroys it.
    static std::unique_ptr<tFotoAutor> CreateAuthorWindow();

    void WatchTimerTick();
    void CloseKeyTimerTick();
    void PhotoClick();
    void CloseButtonClick();

    std::unique_ptr<TAuthorForm> AuthorForm;
    HWND Photo = nullptr;
    HWND CloseButton = nullptr;
    HWND BioMemo = nullptr;
    std::unique_ptr<TTickWindow> WatchTimer;
    std::unique_ptr<TTickWindow> CloseKeyTimer;
    TKeyWatch Watch; // KeyFlags and LastKeyTime
    uint8_t PhotoNumber = 0;
    std::unique_ptr<TNewForm> NewForm;

private:
    tFotoAutor() = default;
    void ShowHolderPicture(HBITMAP picture);
};

} // namespace zk
