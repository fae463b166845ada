#pragma once
#include <QDialog>

#include "ui/qt/Forms.h"
#include <QObject>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <string>

#include "common/AuthorWindowModel.h"
#include "common/KeyWatcher.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace zk {

// Holds the author's three pictures; never shown.
class TNewForm : public QWidget {
    Q_OBJECT
public:
    explicit TNewForm(QWidget* parent = nullptr);

    QLabel* Image1;
    QLabel* Image6;
    QLabel* Image7;
};

// The author window itself: a fixed dialog on which Esc does nothing and
// Enter presses a button only when the button has the focus.
class TAuthorForm : public TFormDialog {
    Q_OBJECT
public:
    TAuthorForm();
};

// Watches the keyboard for the hidden key sequence and, once it has been
// typed, shows the author window. One watcher instance lives for the whole
// program; each opening of the window is a short-lived instance of its own.
class tFotoAutor : public QObject {
    Q_OBJECT
public:
    ~tFotoAutor() override;

    // The watcher: from now on it looks at the keys whenever one of them
    // changes, and WatchTimer wakes it for its deadline (the time-out of the
    // progress) when no key changes first; at rest nothing runs. The caller
    // keeps the instance for the life of the program.
    static tFotoAutor* CreateWatcher();
    // A window instance: builds the author window, shows it modally and
    // returns once it has been closed; the caller then destroys it.
    static std::unique_ptr<tFotoAutor> CreateAuthorWindow();

    // The two halves of CreateAuthorWindow: building the window (the holder,
    // the form and its controls, the close keys' check), then showing it
    // modally and freeing the holder.
    static std::unique_ptr<tFotoAutor> BuildAuthorWindow();
    void ShowAuthorWindow();

    // The watcher's wake: a key changed, or WatchTimer came.
    void WatchTimerTick();
    // The window that the completed sequence opens.
    void OpenAuthorWindow();
    // Shift and Esc both down close the window: looked at whenever a key
    // changes while the window is open.
    void CloseKeyTimerTick();
    void PhotoClick();
    void CloseButtonClick();

    TAuthorForm* AuthorForm = nullptr;
    QLabel* Photo = nullptr;
    QPushButton* CloseButton = nullptr;
    QPlainTextEdit* BioMemo = nullptr;
    QTimer* WatchTimer = nullptr;       // single shot, set to the watcher's deadline
    QMetaObject::Connection CloseKeyWatch; // the close keys' check, on every key change
    std::unique_ptr<TAuthorWatch> Watch; // the watcher's timing: KeyFlags, LastKeyTime and the keys last seen
    uint8_t PhotoNumber = 0;
    TNewForm* NewForm = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    tFotoAutor() = default;
    void ShowHolderPicture(const QLabel* image);
    class TPort;
    std::unique_ptr<TPort> port_;
    // The left button went down on the photo by a single press, and has not
    // come up yet.
    bool photoPressed_ = false;
};

} // namespace zk
