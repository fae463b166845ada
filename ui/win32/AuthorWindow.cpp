#include "ui/win32/AuthorWindow.h"

#include "common/AuthorWindowModel.h"
#include "common/Clock.h"
#include "ui/win32/Controls.h"
#include "ui/win32/Fonts.h"
#include "ui/win32/Resources.h"
#include "ui/win32/WinText.h"

namespace zk {

namespace {
constexpr int kFontPixels = 11;
} // namespace

TNewForm::TNewForm()
    : Image1(LoadPicture(ZK_PICTURE_PHOTO1)), Image6(LoadPicture(ZK_PICTURE_PHOTO6)),
      Image7(LoadPicture(ZK_PICTURE_PHOTO7)) {}

TNewForm::~TNewForm() {
    for (HBITMAP picture : {Image1, Image6, Image7})
        if (picture != nullptr) DeleteObject(picture);
}

TAuthorForm::TAuthorForm(tFotoAutor& owner) : owner_(owner) {
    CreateDialogHandle(ToWide(AuthorName()), 100, 100);
}

void TAuthorForm::ButtonClick(int id) {
    // The photo reports its clicks as a button does.
    if (id == PhotoId) owner_.PhotoClick();
    if (id == CloseButtonId) owner_.CloseButtonClick();
}

bool TAuthorForm::Message(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) {
    return message == WM_CTLCOLORSTATIC && MemoColours(owner_.BioMemo, wParam, lParam, result);
}

// The watcher's port: the thread's key state, its one timer, and the window
// opened from the message loop, not inside the key message that completed
// the sequence.
class tFotoAutor::TPort final : public TAuthorWatchPort {
public:
    explicit TPort(tFotoAutor& watcher) : watcher_(watcher) {}
    bool KeyDown(int virtualKey) override { return KeyIsDown(virtualKey); }
    void StartWatchTimer(int ms) override { watcher_.WatchTimer->Start(ms); }
    void StopWatchTimer() override { watcher_.WatchTimer->Stop(); }
    void OpenSoon() override { watcher_.OpenTimer->Start(0); }
    void ShowAuthorWindow() override { CreateAuthorWindow(); } // destroyed as soon as it returns

private:
    tFotoAutor& watcher_;
};

tFotoAutor* tFotoAutor::CreateWatcher() {
    static TMonotonicClock clock;
    auto* watcher = new tFotoAutor;
    watcher->WatchTimer = std::make_unique<TOneShotTimer>([watcher] { watcher->Watch->TimerFired(); });
    watcher->OpenTimer = std::make_unique<TOneShotTimer>([watcher] { watcher->Watch->OpenWindow(); });
    watcher->KeyWatch = TKeyChanges::Instance().Subscribe([watcher] { watcher->WatchTimerTick(); });
    watcher->port_ = std::make_unique<TPort>(*watcher);
    watcher->Watch = std::make_unique<TAuthorWatch>(*watcher->port_, clock);
    watcher->Watch->Start();
    return watcher;
}

tFotoAutor::~tFotoAutor() {
    // The photo's copy of its picture goes with the window.
    HBITMAP shown = Photo != nullptr ? reinterpret_cast<HBITMAP>(SendMessageW(Photo, STM_GETIMAGE, IMAGE_BITMAP, 0))
                                     : nullptr;
    AuthorForm.reset(); // takes the photo, the memo and the button with it
    if (shown != nullptr) DeleteObject(shown);
    if (CloseKeyWatch != 0) TKeyChanges::Instance().Unsubscribe(CloseKeyWatch);
    if (KeyWatch != 0) TKeyChanges::Instance().Unsubscribe(KeyWatch);
    NewForm.reset();
}

void tFotoAutor::WatchTimerTick() {
    if (Watch) Watch->KeyChanged();
}

std::unique_ptr<tFotoAutor> tFotoAutor::CreateAuthorWindow() {
    std::unique_ptr<tFotoAutor> w(new tFotoAutor);
    w->NewForm = std::make_unique<TNewForm>();
    w->AuthorForm = std::make_unique<TAuthorForm>(*w);
    TAuthorForm& form = *w->AuthorForm;
    HFONT font = SansSerifFont(kFontPixels);

    w->PhotoNumber = FirstPhotoNumber;
    const TAuthorLayout layout = LayoutAuthorWindow(PictureSize(w->NewForm->Image7));
    w->Photo = form.AddControl(L"STATIC", TAuthorForm::PhotoId, L"", SS_BITMAP | SS_NOTIFY,
                               layout.Photo.Left, layout.Photo.Top, layout.Photo.Width,
                               layout.Photo.Height, font);
    w->ShowHolderPicture(w->NewForm->Image7);
    AddHint(w->Photo, ToWide(PhotoHint()));

    // The memo is first in the tab order and takes the focus; the button follows.
    w->BioMemo = MakeMemo(form.Handle(), TAuthorForm::BioMemoId, layout.BioMemo.Left,
                          layout.BioMemo.Top, layout.BioMemo.Width, layout.BioMemo.Height, font, false);
    SetWindowTextW(w->BioMemo, ToWideLines(AuthorBiography()).c_str());
    form.SetClientSize(layout.Client.Width, layout.Client.Height);
    w->CloseButton = form.AddControl(L"BUTTON", TAuthorForm::CloseButtonId, ToWide(CloseButtonCaption()),
                                     WS_TABSTOP | BS_PUSHBUTTON, layout.CloseButton.Left,
                                     layout.CloseButton.Top, layout.CloseButton.Width,
                                     layout.CloseButton.Height, font);

    tFotoAutor* self = w.get();
    w->CloseKeyWatch = TKeyChanges::Instance().Subscribe([self] { self->CloseKeyTimerTick(); });

    form.ShowModal();
    w->NewForm.reset();
    return w;
}

void tFotoAutor::ShowHolderPicture(HBITMAP picture) {
    if (Photo == nullptr || picture == nullptr) return;
    SetControlPicture(Photo, picture);
}

void tFotoAutor::PhotoClick() {
    if (!NewForm || Photo == nullptr) return;
    PhotoNumber = NextPhotoNumber(PhotoNumber);
    ShowHolderPicture(PhotoNumber == 1 ? NewForm->Image1 : PhotoNumber == 6 ? NewForm->Image6 : NewForm->Image7);
}

void tFotoAutor::CloseKeyTimerTick() {
    if (AuthorForm && AuthorForm->InModal() && CloseKeysDown(KeyIsDown)) AuthorForm->CloseModal();
}

void tFotoAutor::CloseButtonClick() {
    if (AuthorForm) AuthorForm->CloseModal();
}

} // namespace zk
