#include "ui/qt/AuthorWindow.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "common/Clock.h"
#include "ui/qt/Handlers.h"
#include "ui/qt/KeyState.h"

namespace zk {

// The watcher's port: Qt's key state, its one timer, and the window opened
// from the event loop, not inside the key event that completed the sequence.
class tFotoAutor::TPort final : public TAuthorWatchPort {
public:
    explicit TPort(tFotoAutor& watcher) : watcher_(watcher) {}
    bool KeyDown(int virtualKey) override { return KeyIsDown(virtualKey); }
    void StartWatchTimer(int ms) override { watcher_.WatchTimer->start(ms); }
    void StopWatchTimer() override { watcher_.WatchTimer->stop(); }
    void OpenSoon() override { QTimer::singleShot(0, &watcher_, [this] { watcher_.Watch->OpenWindow(); }); }
    void ShowAuthorWindow() override {
        RunHandler(nullptr, [] { CreateAuthorWindow(); }); // destroyed as soon as it returns
    }

private:
    tFotoAutor& watcher_;
};

tFotoAutor* tFotoAutor::CreateWatcher() {
    static TMonotonicClock clock;
    auto* watcher = new tFotoAutor;
    watcher->WatchTimer = new QTimer(QCoreApplication::instance());
    watcher->WatchTimer->setTimerType(Qt::PreciseTimer);
    watcher->WatchTimer->setSingleShot(true);
    ConnectHandler(watcher->WatchTimer, &QTimer::timeout, watcher, &tFotoAutor::WatchTimerTick);
    // The wake comes in the event that changed the key, so that a key let go
    // before the next event is still seen pressed.
    ConnectHandler(&TKeyState::Instance(), &TKeyState::Changed, watcher, &tFotoAutor::WatchTimerTick);
    watcher->port_ = std::make_unique<TPort>(*watcher);
    watcher->Watch = std::make_unique<TAuthorWatch>(*watcher->port_, clock);
    watcher->Watch->Start();
    return watcher;
}

tFotoAutor::~tFotoAutor() {
    QObject::disconnect(CloseKeyWatch);
    delete AuthorForm; // takes the photo, the memo and the button with it
    AuthorForm = nullptr;
}

void tFotoAutor::WatchTimerTick() {
    if (Watch) Watch->KeyChanged();
}

void tFotoAutor::OpenAuthorWindow() {
    if (Watch) Watch->OpenWindow();
}

std::unique_ptr<tFotoAutor> tFotoAutor::CreateAuthorWindow() {
    auto window = BuildAuthorWindow();
    window->ShowAuthorWindow();
    return window;
}

std::unique_ptr<tFotoAutor> tFotoAutor::BuildAuthorWindow() {
    std::unique_ptr<tFotoAutor> w(new tFotoAutor);
    w->AuthorForm = new TAuthorForm;
    w->Photo = w->AuthorForm->Control<QLabel>("Photo");
    w->BioMemo = w->AuthorForm->Control<QPlainTextEdit>("BioMemo");
    w->CloseButton = w->AuthorForm->Control<QPushButton>("CloseButton");
    w->CloseKeyWatch = ConnectHandler(&TKeyState::Instance(), &TKeyState::Changed, w.get(),
                                      &tFotoAutor::CloseKeyTimerTick);
    return w;
}

void tFotoAutor::ShowAuthorWindow() { AuthorForm->exec(); }

void tFotoAutor::CloseKeyTimerTick() {
    if (AuthorForm && AuthorForm->isVisible()) AuthorForm->KeysChanged(KeyIsDown);
}

} // namespace zk
