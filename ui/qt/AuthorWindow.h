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

    // The watcher: WatchTimer polls the keys every 10 ms from now on. The
    // caller keeps the instance for the life of the program.
    static tFotoAutor* CreateWatcher();
    // A window instance: builds the author window, shows it modally and
    // returns once it has been closed; the caller then destroys it.
    static std::unique_ptr<tFotoAutor> CreateAuthorWindow();

    // The two halves of CreateAuthorWindow: building the window (the holder,
    // the form and its controls, CloseKeyTimer), then showing it modally and
    // freeing the holder.
    static std::unique_ptr<tFotoAutor> BuildAuthorWindow();
    void ShowAuthorWindow();

    void WatchTimerTick();
    void CloseKeyTimerTick();
    void PhotoClick();
    void CloseButtonClick();

    TAuthorForm* AuthorForm = nullptr;
    QLabel* Photo = nullptr;
    QPushButton* CloseButton = nullptr;
    QPlainTextEdit* BioMemo = nullptr;
    QTimer* WatchTimer = nullptr;
    QTimer* CloseKeyTimer = nullptr;
    TKeyWatch Watch; // KeyFlags and LastKeyTime
    uint8_t PhotoNumber = 0;
    TNewForm* NewForm = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    tFotoAutor() = default;
    void ShowHolderPicture(const QLabel* image);
    // The left button went down on the photo by a single press, and has not
    // come up yet.
    bool photoPressed_ = false;
};

} // namespace zk
