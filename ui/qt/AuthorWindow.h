#pragma once
#include <QObject>
#include <cstdint>
#include <memory>

#include "common/AuthorDialog.h"
#include "ui/qt/PlannedDialog.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace zk {

// The author window itself, built from its model's plan.
class TAuthorForm : public TAuthorDialog<TPlannedDialog> {
    Q_OBJECT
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

    // The two halves of CreateAuthorWindow: building the window and its close
    // keys' check, then showing it modally.
    static std::unique_ptr<tFotoAutor> BuildAuthorWindow();
    void ShowAuthorWindow();

    // The watcher's wake: a key changed, or WatchTimer came.
    void WatchTimerTick();
    // The window that the completed sequence opens.
    void OpenAuthorWindow();
    // The close keys' check: looked at whenever a key changes while the
    // window is open.
    void CloseKeyTimerTick();
    // The number of the photo shown: 7, 1 or 6.
    uint8_t PhotoNumber() const { return AuthorForm->Model().PhotoNumber(); }

    TAuthorForm* AuthorForm = nullptr;
    QLabel* Photo = nullptr;
    QPushButton* CloseButton = nullptr;
    QPlainTextEdit* BioMemo = nullptr;
    QTimer* WatchTimer = nullptr;       // single shot, set to the watcher's deadline
    QMetaObject::Connection CloseKeyWatch; // the close keys' check, on every key change
    std::unique_ptr<TAuthorWatch> Watch; // the watcher's timing: KeyFlags, LastKeyTime and the keys last seen

private:
    tFotoAutor() = default;
    class TPort;
    std::unique_ptr<TPort> port_;
};

} // namespace zk
