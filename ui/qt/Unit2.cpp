#include "ui/qt/Unit2.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QHideEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "common/App.h"
#include "common/Clock.h"
#include "common/Cp1251.h"
#include "common/Random.h"
#include "common/TextFiles.h"
#include "common/TextHelpers.h"
#include "ui/qt/InputDialog.h"
#include "game/Layout.h"
#include "ui/qt/FieldWidget.h"
#include "ui/qt/Fonts.h"
#include "ui/qt/Handlers.h"
#include "ui/qt/Pointer.h"
#include "ui/qt/QtText.h"
#include "ui/qt/WindowSystem.h"
#include "settings/Settings.h"
#include "settings/SettingsFile.h"

namespace zk {

namespace {

// The layout the window is drawn with before the settings lay it out.
constexpr int kDesignClientWidth = 862;
constexpr int kDesignClientHeight = 577;
constexpr int kDesignFieldWidth = 593;
constexpr int kDesignFieldHeight = 505;
constexpr int kDesignLinesLeft = 600;
constexpr int kStatusTop = 8;
constexpr int kKeysTop = 64;
constexpr int kLinesFontPixels = 19;
constexpr int kWindowFontPixels = 11;
constexpr int kTickMs = 100;

QLabel* MakeLine(QWidget* parent, int top, const QColor& colour) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(SansSerifFont(kLinesFontPixels));
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
    label->move(kDesignLinesLeft, top);
    return label;
}

// A label's caption: a CR starts a new line.
void SetCaption(QLabel* label, const std::string& text) {
    const QString caption = ToQLines(text);
    if (caption == label->text()) return;
    label->setText(caption);
    label->adjustSize();
}

} // namespace

TForm2::TForm2(TTextFiles& files, TSettingsFile& settingsFile, TClock& clock, TRandom& random,
               QWidget* parent)
    : QWidget(parent, Qt::Window), files_(files), settingsFile_(settingsFile), clock_(clock),
      random_(random) {
    // A fixed frame with the system menu (and its close box) and the
    // minimise box, no maximise box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFont(SansSerifFont(kWindowFontPixels));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Button));
    setPalette(pal);
    setAutoFillBackground(true);

    client_ = new QWidget(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The window's size is the menu bar's height plus the client area.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(client_);
    BuildMenu();
    layout->setMenuBar(MainMenu1);

    Label1 = new TFieldLabel(client_);
    Label2 = MakeLine(client_, kStatusTop, QColor(0, 128, 0));
    Label3 = MakeLine(client_, kKeysTop, QColor(255, 0, 0));
    ConnectHandler(Label1, &TFieldLabel::PointerMoved, this, &TForm2::Label1MouseMove);
    ConnectHandler(Label1, &TFieldLabel::PointerPressed, this, &TForm2::Label1MouseDown);
    Label1->SetFieldBounds(0, 0, kDesignFieldWidth, kDesignFieldHeight);
    SetClientSize(kDesignClientWidth, kDesignClientHeight);

    Timer1 = new QTimer(this);
    Timer1->setInterval(kTickMs);
    ConnectHandler(Timer1, &QTimer::timeout, this, &TForm2::Timer1Timer);
    Timer1->start();

    session_ = std::make_unique<TGameSession>(*this, Label1->View());
    FormCreate();
}

TForm2::~TForm2() = default;

void TForm2::BuildMenu() {
    MainMenu1 = new QMenuBar(this);
    // The menu keeps the system's menu font, as menus do beside a form's own
    // (every property set, so that the window's font is not inherited).
    QFont menuFont = QApplication::font(MainMenu1);
    menuFont.setFamilies(menuFont.families().isEmpty() ? QStringList{menuFont.family()}
                                                       : menuFont.families());
    if (menuFont.pointSizeF() > 0)
        menuFont.setPointSizeF(menuFont.pointSizeF());
    else
        menuFont.setPixelSize(menuFont.pixelSize());
    menuFont.setWeight(menuFont.weight());
    menuFont.setStyle(menuFont.style());
    MainMenu1->setFont(menuFont);
    N1 = MainMenu1->addMenu(ToQ(W("Игра")));
    N2 = N1->addAction(ToQ(W("Новая игра")));
    N2->setShortcut(QKeySequence(Qt::Key_F2));
    N4 = N1->addSeparator();
    N5 = N1->addAction(ToQ(W("Параметры...")));
    N5->setShortcut(QKeySequence(Qt::Key_F5));
    N6 = N1->addSeparator();
    N14 = N1->addAction(ToQ(W("Выход")));
    N14->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
    N15 = MainMenu1->addMenu(ToQ(W("Справка")));
    N16 = N15->addAction(ToQ(W("Вызов справки...")));
    N16->setShortcut(QKeySequence(Qt::Key_F1));
    ConnectHandler(N2, &QAction::triggered, this, &TForm2::N2Click);
    ConnectHandler(N5, &QAction::triggered, this, &TForm2::N5Click);
    ConnectHandler(N14, &QAction::triggered, this, &TForm2::N14Click);
    ConnectHandler(N16, &QAction::triggered, this, &TForm2::N16Click);
}

void TForm2::FormCreate() {
    // A conversion error in the settings ends the creation where it arises
    // and is shown in the error box; the window keeps its design layout.
    RunHandler(this, [this] {
        setWindowTitle(ToQ(ApplicationTitle()));
        HistoryPath = files_.HistoryPath();
        files_.CreateFileIfMissing(HistoryPath);
        SetStatus(W("Нет имени игрока!"));
        SetKeys("");
        settingsFile_.ReadSettings();
        const TGameSettings& s = GameSettings();
        LayoutField(s.delta, s.dlinax, s.dlinay);
    });
}

void TForm2::SetRandom(std::function<int32_t(int32_t)> below) { below_ = std::move(below); }

void TForm2::ShowModal() {
    setWindowModality(Qt::ApplicationModal);
    show();
    QEventLoop loop;
    modalLoop_ = &loop;
    if (isVisible()) loop.exec(QEventLoop::DialogExec);
    modalLoop_ = nullptr;
}

void TForm2::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!centred_ && !event->spontaneous()) {
        centred_ = true;
        CentreOnScreen(this);
    }
}

void TForm2::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // A minimised window stays visible; only closing ends the modal showing.
    if (modalLoop_ != nullptr && !isVisible()) modalLoop_->quit();
}

void TForm2::Timer1Timer() { session_->Tick(); }

void TForm2::Label1MouseMove(int x, int y) { session_->PointerMoved(x, y); }

void TForm2::Label1MouseDown(int x, int y) { session_->PointerPressed(x, y); }

void TForm2::N2Click() { session_->NewGame(); }

void TForm2::N5Click() {
    session_->GoIdle();
    RunModal(parametersDialog_);
    const TGameSettings& s = GameSettings();
    LayoutField(s.delta, s.dlinax, s.dlinay);
}

void TForm2::N14Click() { close(); }

void TForm2::RunModal(QDialog* dialog) {
    if (dialog != nullptr) dialog->exec();
}

void TForm2::N16Click() {
    session_->GoIdle();
    RunModal(helpWindow_);
}

void TForm2::LayoutField(int32_t delta, int32_t dlinax, int32_t dlinay) {
    // Settings from a hand-edited file may ask for any size; the field
    // applied is bounded by memory, and by the window system's longest side
    // for the whole window, menu bar included.
    const int side = MaxWindowSide();
    const TClientBounds bounds{side, side - MainMenu1->sizeHint().height()};
    const TLayoutBoxes<int32_t> box = zk::LayoutField(delta, dlinax, dlinay, bounds).Applied;
    Label1->SetFieldBounds(box.FieldLeft, box.FieldTop, box.FieldWidth, box.FieldHeight);
    Label2->move(box.LinesLeft, Label2->y());
    Label3->move(box.LinesLeft, Label3->y());
    SetClientSize(box.ClientWidth, box.ClientHeight);
}

void TForm2::SetClientSize(int width, int height) {
    const QPoint corner = pos();
    client_->setFixedSize(width, height);
    layout()->activate();
    // The window grows and shrinks from its top-left corner.
    if (pos() != corner) move(corner);
}

bool TForm2::IsShown() { return isVisible(); }
void TForm2::StopTicks() { Timer1->stop(); }
void TForm2::StartTicks() { Timer1->start(); }
std::string TForm2::AskName() { return AskPlayerName(); }
void TForm2::AppendHistory(const std::string& line) { files_.AppendLine(HistoryPath, line); }
std::string TForm2::TimeStamp() { return NowStamp(); }
TDateTime TForm2::CurrentTime() { return clock_.Now(); }
int32_t TForm2::RandomBelow(int32_t n) { return below_ ? below_(n) : random_.Below(n); }
// A scripted source is asked once a draw, as RandomBelow asks it.
void TForm2::RandomBelowMany(int32_t n, int32_t* out, int32_t count) {
    if (below_)
        TSessionHost::RandomBelowMany(n, out, count);
    else
        random_.BelowMany(n, out, count);
}
// The session sets both lines at every tick; a text the line already shows
// is not converted again.
void TForm2::SetStatus(const std::string& text) {
    if (statusShown_ && text == *statusShown_) return;
    SetCaption(Label2, text);
    statusShown_ = text;
}
void TForm2::SetKeys(const std::string& text) {
    if (keysShown_ && text == *keysShown_) return;
    SetCaption(Label3, text);
    keysShown_ = text;
}
void TForm2::HidePointer() { zk::HidePointer(Label1); }
void TForm2::ShowPointer() { zk::ShowPointer(Label1); }
void TForm2::ParkPointer() { zk::ParkPointer(this); }
std::string TForm2::Title() { return ApplicationTitle(); }

} // namespace zk
