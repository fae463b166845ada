#include "ui/win32/AuthorWindow.h"

#include "common/Clock.h"

namespace zk {

tFotoAutor* tFotoAutor::CreateWatcher() {
    static TMonotonicClock clock;
    auto* watcher = new tFotoAutor;
    watcher->WatchTimer = std::make_unique<TOneShotTimer>([watcher] { watcher->Watch->TimerFired(); });
    watcher->OpenTimer = std::make_unique<TOneShotTimer>([watcher] { watcher->Watch->OpenWindow(); });
    watcher->KeyWatch = TKeyChanges::Instance().Subscribe([watcher] { watcher->WatchTimerTick(); });
    TAuthorWatchPort& port = *watcher;
    watcher->Watch = std::make_unique<TAuthorWatch>(port, clock);
    watcher->Watch->Start();
    return watcher;
}

tFotoAutor::~tFotoAutor() {
    if (CloseKeyWatch != 0) TKeyChanges::Instance().Unsubscribe(CloseKeyWatch);
    if (KeyWatch != 0) TKeyChanges::Instance().Unsubscribe(KeyWatch);
    AuthorForm.reset(); // takes the photo, the memo and the button with it
}

void tFotoAutor::WatchTimerTick() {
    if (Watch) Watch->KeyChanged();
}

std::unique_ptr<tFotoAutor> tFotoAutor::CreateAuthorWindow() {
    std::unique_ptr<tFotoAutor> w(new tFotoAutor);
    w->AuthorForm = std::make_unique<TAuthorForm>();
    tFotoAutor* self = w.get();
    w->CloseKeyWatch = TKeyChanges::Instance().Subscribe([self] { self->CloseKeyTimerTick(); });
    w->AuthorForm->ShowModal();
    return w;
}

void tFotoAutor::CloseKeyTimerTick() {
    if (AuthorForm && AuthorForm->InModal()) AuthorForm->KeysChanged(KeyIsDown);
}

} // namespace zk
