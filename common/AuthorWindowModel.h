#pragma once
#include <cstdint>
#include <string>

#include "common/Clock.h"
#include "common/DialogPlan.h"
#include "common/KeyWatcher.h"
#include "common/Rect.h"

namespace zk {

// The author window's photograph: the number of the holder's picture shown,
// 7, 1 or 6 (Image7, Image1, Image6). Each opening starts with 7; each click
// on the photo shows the next one, 7, 1, 6, 7 and so on (any other number is
// followed by 1).
constexpr uint8_t FirstPhotoNumber = 7;
uint8_t NextPhotoNumber(uint8_t photoNumber);

// The close keys' test, looked at whenever a key changes while the window is
// open: Shift and Esc both down close the window.
// Esc alone does nothing.
bool CloseKeysDown(const TKeyDown& down);

// What the watcher of the hidden key sequence needs of a front-end.
class TAuthorWatchPort {
public:
    virtual ~TAuthorWatchPort() = default;
    // A key as the program has received it (a Windows virtual-key code).
    virtual bool KeyDown(int virtualKey) = 0;
    // The watcher's one timer: fires once, `ms` milliseconds on, into
    // TAuthorWatch::TimerFired; or stopped.
    virtual void StartWatchTimer(int ms) = 0;
    virtual void StopWatchTimer() = 0;
    // Calls TAuthorWatch::OpenWindow once the event loop runs again, outside
    // the event at hand.
    virtual void OpenSoon() = 0;
    // Builds the author window, shows it modally and returns once it has
    // closed.
    virtual void ShowAuthorWindow() = 0;
};

// The watcher's timing: a front-end forwards every change of its key state
// and its one timer, and the watcher decides when to look at the keys, when
// the timer must wake it (the time-out of the progress; nothing at rest) and
// when the author window opens. From the completion until the window has
// closed the watcher pauses, so that it never runs inside itself; keys held
// when it closes may complete the sequence again at once.
class TAuthorWatch {
public:
    TAuthorWatch(TAuthorWatchPort& port, TClock& clock) : port_(port), clock_(clock) {}
    TAuthorWatch(const TAuthorWatch&) = delete;
    TAuthorWatch& operator=(const TAuthorWatch&) = delete;

    void Start();
    // A key went down or up.
    void KeyChanged();
    void TimerFired();
    // The window asked for by OpenSoon: shown, and the watch goes on once it
    // has closed.
    void OpenWindow();
    const TKeyWatcher& Watcher() const { return watcher_; }

private:
    TKeyDown Keys();
    void Wake();
    void SetTimer();

    TAuthorWatchPort& port_;
    TClock& clock_;
    TKeyWatcher watcher_;
    bool asked_ = false; // OpenSoon asked for, OpenWindow not come yet
};

// The window's controls, from the size of the photographs (all three have the
// same) and the front-end's default button height: the biography beside the
// photo, as high as it, and the "Исчезни!" button centred below.
struct TAuthorLayout {
    TRect Photo;
    TRect BioMemo;
    TRect CloseButton;
    TSize Client;
};
TAuthorLayout LayoutAuthorWindow(TSize photo, int buttonHeight = 25);

// The photographs' size: all three pictures have it.
constexpr TSize PhotoSize{205, 256};
// A photo's name among the program's pictures: "photo7" for Image7.
std::string PhotoPicture(uint8_t photoNumber);

// What the author window does beyond its planned dialog: a picture control
// showing another of the program's pictures, at its own size.
class TAuthorScreen {
public:
    virtual ~TAuthorScreen() = default;
    virtual void ShowPicture(const std::string& control, const std::string& picture) = 0;
};

// One showing of the author window: its plan, the photo it shows and what
// its keys and controls do. Esc alone does nothing, Enter presses the button
// only when it has the focus; the biography takes the focus when the window
// opens, the button follows it.
class TAuthorWindowModel {
public:
    static TDialogPlan Plan();
    uint8_t PhotoNumber() const { return photo_; }
    // A control's action: a click on the photo shows the next one; the
    // button and the close box close the window.
    void Act(TDialogAction action, TAuthorScreen& author, TDialogScreen& dialog);
    // Looked at whenever a key changes while the window is open.
    void KeysChanged(const TKeyDown& down, TDialogScreen& dialog) const;

private:
    uint8_t photo_ = FirstPhotoNumber;
};

// The window's texts (Windows-1251): the caption, the biography (paragraphs
// separated by CR LF), the photo's hint and the button's caption.
std::string AuthorName();
std::string AuthorBiography();
std::string PhotoHint();
std::string CloseButtonCaption();

} // namespace zk
