#include "ui/qt/AuthorWindow.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "common/Clock.h"
#include "common/Cp1251.h"
#include "ui/qt/Pictures.h"
#include "ui/qt/Forms.h"
#include "ui/qt/Handlers.h"
#include "ui/qt/KeyState.h"
#include "ui/qt/Pointer.h"
#include "ui/qt/QtText.h"

namespace zk {

namespace {

QLabel* HolderImage(QWidget* parent, const char* name, const char* resource) {
    auto* image = new QLabel(parent);
    image->setObjectName(QLatin1String(name));
    image->setPixmap(QPixmap(QLatin1String(resource)));
    image->resize(image->pixmap().size());
    return image;
}

} // namespace

TNewForm::TNewForm(QWidget* parent) : QWidget(parent) {
    InitPictures();
    setObjectName(QStringLiteral("NewForm"));
    setWindowFlags(kDialogBorder);
    Image1 = HolderImage(this, "Image1", ":/photo1.bmp");
    Image6 = HolderImage(this, "Image6", ":/photo6.bmp");
    Image7 = HolderImage(this, "Image7", ":/photo7.bmp");
}

TAuthorForm::TAuthorForm() : TFormDialog(nullptr) {
    setObjectName(QStringLiteral("AuthorForm"));
}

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
    delete AuthorForm; // takes the photo, the memo and the button with it
    AuthorForm = nullptr;
    QObject::disconnect(CloseKeyWatch);
    delete NewForm; // only left when the window was built but never shown
    NewForm = nullptr;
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
    w->NewForm = new TNewForm;

    w->AuthorForm = new TAuthorForm;
    w->AuthorForm->setWindowTitle(ToQ(AuthorName()));

    w->PhotoNumber = FirstPhotoNumber;
    w->Photo = new QLabel(w->AuthorForm);
    w->Photo->setObjectName(QStringLiteral("Photo"));
    w->ShowHolderPicture(w->NewForm->Image7);
    w->Photo->setToolTip(ToQ(PhotoHint()));
    w->Photo->installEventFilter(w.get());
    const QSize photo = w->Photo->pixmap().size();
    const TAuthorLayout layout = LayoutAuthorWindow({photo.width(), photo.height()});
    w->Photo->setGeometry(QtRect(layout.Photo));

    w->BioMemo = new QPlainTextEdit(w->AuthorForm);
    w->BioMemo->setObjectName(QStringLiteral("BioMemo"));
    w->BioMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    w->BioMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    w->BioMemo->setFrameShape(QFrame::NoFrame);
    w->BioMemo->setReadOnly(true);
    w->BioMemo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    w->BioMemo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    w->BioMemo->setTabChangesFocus(true);
    w->BioMemo->setPlainText(ToQLines(AuthorBiography()));
    w->BioMemo->setGeometry(QtRect(layout.BioMemo));
    w->AuthorForm->setFixedSize(layout.Client.Width, layout.Client.Height);

    w->CloseButton = new QPushButton(ToQ(CloseButtonCaption()), w->AuthorForm);
    w->CloseButton->setObjectName(QStringLiteral("CloseButton"));
    w->CloseButton->setAutoDefault(false);
    w->CloseButton->setDefault(false);
    w->CloseButton->setGeometry(QtRect(layout.CloseButton));
    ConnectHandler(w->CloseButton, &QPushButton::clicked, w.get(), &tFotoAutor::CloseButtonClick);

    w->CloseKeyWatch = ConnectHandler(&TKeyState::Instance(), &TKeyState::Changed, w.get(),
                                      &tFotoAutor::CloseKeyTimerTick);

    // The memo is first in the tab order and takes the focus; the button follows.
    QWidget::setTabOrder(w->BioMemo, w->CloseButton);
    w->BioMemo->setFocus();
    return w;
}

void tFotoAutor::ShowAuthorWindow() {
    CentreOnScreen(AuthorForm);
    AuthorForm->exec();
    delete NewForm;
    NewForm = nullptr;
}

void tFotoAutor::ShowHolderPicture(const QLabel* image) {
    Photo->setPixmap(image->pixmap());
    Photo->resize(Photo->pixmap().size());
}

void tFotoAutor::PhotoClick() {
    if (!NewForm || !Photo) return;
    PhotoNumber = NextPhotoNumber(PhotoNumber);
    ShowHolderPicture(PhotoNumber == 1 ? NewForm->Image1 : PhotoNumber == 6 ? NewForm->Image6 : NewForm->Image7);
}

void tFotoAutor::CloseKeyTimerTick() {
    if (AuthorForm && AuthorForm->isVisible() && CloseKeysDown(KeyIsDown))
        AuthorForm->close();
}

void tFotoAutor::CloseButtonClick() {
    if (AuthorForm) AuthorForm->close();
}

bool tFotoAutor::eventFilter(QObject* watched, QEvent* event) {
    // A click: the left button pressed on the photo and released over it.
    // The second press of a double click comes as a double-click event and
    // makes no click of its own, so a double click moves the photo on once.
    if (watched == Photo) {
        const auto type = event->type();
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
            type == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton) {
                const bool clicked = type == QEvent::MouseButtonRelease && photoPressed_ &&
                                     Photo->rect().contains(mouse->position().toPoint());
                photoPressed_ = type == QEvent::MouseButtonPress;
                if (clicked) RunHandler(AuthorForm, [this] { PhotoClick(); });
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace zk
