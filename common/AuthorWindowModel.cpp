/*
 * Decides when the author window opens, what it contains and how it reacts, while the front-end
 * supplies keys, timers and drawing through interfaces. Key changes and timer events both lead to
 * Wake, which consults the watcher; a completed sequence sets asked_ and requests OpenSoon, and
 * the later OpenWindow shows the window and resumes the watch. Start gives the watcher its first
 * time and key state. Plan describes the window as data, and Act and KeysChanged answer its events
 * through the screens handed to them.
 */
#include "common/AuthorWindowModel.h"

#include <string>

#include "common/Cp1251.h"

namespace zk {

uint8_t NextPhotoNumber(uint8_t n) { return n == 1 ? 6 : n == 6 ? 7 : 1; }

bool CloseKeysDown(const TKeyDown& down) { return down(vk::Shift) && down(vk::Escape); }

// The function captures this and asks the port at each call, so it sees the keys as they are then
// and must not outlive the watch.
TKeyDown TAuthorWatch::Keys() {
    return [this](int virtualKey) { return port_.KeyDown(virtualKey); };
}

void TAuthorWatch::Start() {
    watcher_.Start(clock_.Now(), Keys());
    SetTimer();
}

void TAuthorWatch::KeyChanged() { Wake(); }

void TAuthorWatch::TimerFired() { Wake(); }

void TAuthorWatch::Wake() {
    if (watcher_.Wake(clock_.Now(), Keys())) {
        asked_ = true;
        port_.OpenSoon();
    }
    // Done whether or not the sequence completed, because any look at the keys may have moved or
    // removed the deadline.
    SetTimer();
}

void TAuthorWatch::OpenWindow() {
    if (!asked_) return;
    // Cleared before the modal showing, so a second call arriving meanwhile returns above, and the
    // destructor below can set it afresh.
    asked_ = false;
    // However the window ends, the watch goes on from the keys as they are.
    struct TResume {
        TAuthorWatch& watch;
        // A destructor also runs when an exception unwinds through ShowAuthorWindow. If the held
        // keys complete the sequence again, the next window goes through OpenSoon, not through a
        // nested call.
        ~TResume() {
            if (watch.watcher_.Resume(watch.clock_.Now(), watch.Keys())) {
                watch.asked_ = true;
                watch.port_.OpenSoon();
            }
            watch.SetTimer();
        }
    } resume{*this};
    port_.ShowAuthorWindow();
}

void TAuthorWatch::SetTimer() {
    const auto deadline = watcher_.NextDeadline();
    if (deadline)
        port_.StartWatchTimer(MillisecondsUntil(*deadline, clock_.Now()));
    else
        port_.StopWatchTimer();
}

// With the 205 by 256 photo and a 25 pixel button, the memo starts at 207 and ends at 457, so the
// client is 457 by 300. The button's left is 228 - 50 = 178 and its top 300 - 25 - 10 = 265, below
// the photo.
TAuthorLayout LayoutAuthorWindow(TSize photo, int buttonHeight) {
    constexpr int kMemoWidth = 250;
    constexpr int kButtonWidth = 100;
    TAuthorLayout l;
    l.Photo = {0, 0, photo.Width, photo.Height};
    l.BioMemo = {photo.Width + 2, 0, kMemoWidth, photo.Height};
    l.Client = {l.BioMemo.Right(), photo.Height + 44};
    // Each half an integer quotient, truncated towards zero.
    l.CloseButton = {l.Client.Width / 2 - kButtonWidth / 2, l.Client.Height - buttonHeight - 10,
                     kButtonWidth, buttonHeight};
    return l;
}

std::string PhotoPicture(uint8_t photoNumber) { return "photo" + std::to_string(int{photoNumber}); }

TDialogPlan TAuthorWindowModel::Plan() {
    const TAuthorLayout layout = LayoutAuthorWindow(PhotoSize);
    TDialogPlan plan;
    plan.Name = "AuthorForm";
    plan.Caption = AuthorName();
    plan.Client = layout.Client;
    plan.FontPixels = 0; // the platform's default font and colours
    plan.CloseBox = TDialogAction::Close;
    // Esc reaches the window only through KeysChanged, which wants Shift as well.
    plan.EscKey = TDialogAction::None;

    TDialogControl photo;
    photo.Kind = TControlKind::Picture;
    // Act passes this same name to ShowPicture; the two must stay equal.
    photo.Name = "Photo";
    photo.Bounds = layout.Photo;
    // The same constant initialises photo_, so the first click moves on from the picture really
    // shown.
    photo.Picture = PhotoPicture(FirstPhotoNumber);
    photo.Hint = PhotoHint();
    photo.Action = TDialogAction::NextPicture;
    plan.Controls.push_back(photo);

    TDialogControl memo;
    memo.Kind = TControlKind::Memo;
    memo.Name = "BioMemo";
    memo.Bounds = layout.BioMemo;
    memo.Text = AuthorBiography();
    memo.Frameless = true;
    // Listed before the button, and no control is marked Default, so the memo gets the focus on
    // opening.
    plan.Controls.push_back(memo);

    TDialogControl button;
    button.Kind = TControlKind::Button;
    button.Name = "CloseButton";
    button.Bounds = layout.CloseButton;
    button.Text = CloseButtonCaption();
    button.Action = TDialogAction::Close;
    plan.Controls.push_back(button);
    return plan;
}

void TAuthorWindowModel::Act(TDialogAction action, TAuthorScreen& author, TDialogScreen& dialog) {
    switch (action) {
    case TDialogAction::NextPicture:
        photo_ = NextPhotoNumber(photo_);
        author.ShowPicture("Photo", PhotoPicture(photo_));
        break;
    case TDialogAction::Close:
    // There is nothing to apply in this window, so this action just closes it.
    case TDialogAction::ApplyAndClose:
        dialog.CloseDialog();
        break;
    case TDialogAction::None:
    case TDialogAction::Apply:
    case TDialogAction::OpenFolder: break;
    }
}

void TAuthorWindowModel::KeysChanged(const TKeyDown& down, TDialogScreen& dialog) const {
    if (CloseKeysDown(down)) dialog.CloseDialog();
}

std::string AuthorName() { return W("Команда «Зоркубика»"); }

std::string AuthorBiography() {
    return W("Эту игру сделала команда «Зоркубика»: несколько разработчиков, которые любят "
             "простые игры на внимание и память.\r\n"
             "Мы старались, чтобы каждое окно, каждая надпись и каждый файл вели себя точно "
             "так, как задумано, и чтобы ни испорченный файл, ни случайное нажатие клавиши "
             "не могли сломать программу.\r\n"
             "Картинки мы нарисовали сами, кубик за кубиком, а красный, синий и фуксию "
             "выбрали за то, что их трудно спутать даже мельком.\r\n"
             "Спасибо, что играете! Если последний кубик всё-таки ускользнул, попробуйте "
             "ещё раз: зоркость тренируется.");
}

std::string PhotoHint() { return W("Щелкните по картинке для смены фото"); }

std::string CloseButtonCaption() { return W("Исчезни!"); }

} // namespace zk
