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

#include "ui/qt/FieldWidget.h"
#include "ui/qt/Fonts.h"
#include "ui/qt/Handlers.h"
#include "ui/qt/InputDialog.h"
#include "ui/qt/Pointer.h"
#include "ui/qt/QtText.h"
#include "ui/qt/StatsWindow.h"
#include "ui/qt/WindowSystem.h"

namespace zk {

namespace {

using TDesign = TGameWindowDesign;

QColor ColourOf(TColor c) { return QColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF); }

QLabel* MakeLine(QWidget* parent, int top, TColor colour, int fontPixels = TDesign::LinesFontPixels) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(SansSerifFont(fontPixels));
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, ColourOf(colour));
    label->setPalette(pal);
    label->move(TDesign::LinesLeft, top);
    return label;
}

// A label's caption: a CR starts a new line.
void SetCaption(QLabel* label, const std::string& text) {
    const QString caption = ToQLines(text);
    if (caption == label->text()) return;
    label->setText(caption);
    label->adjustSize();
}

QKeySequence ShortcutOf(const TMenuItem& item) {
    if (item.FunctionKey == 0) return QKeySequence();
    const int key = Qt::Key_F1 + (item.FunctionKey - 1);
    return QKeySequence(item.Alt ? (Qt::ALT | key) : key);
}

} // namespace

TForm2::TForm2(const TGameSettings& settings, QWidget* parent) : QWidget(parent, Qt::Window) {
    // A fixed frame with the system menu (and its close box) and the
    // minimise box, no maximise box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFont(SansSerifFont(TDesign::WindowFontPixels));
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

    Label1 = new TFieldLabel(settings, client_);
    Label2 = MakeLine(client_, TDesign::StatusTop, TDesign::StatusColour);
    Label3 = MakeLine(client_, TDesign::KeysTop, TDesign::KeysColour);
    Label4 = MakeLine(client_, TDesign::TrainingTop, TDesign::TrainingColour, TDesign::WindowFontPixels);
    Label4->hide();
    connect(Label1, &TFieldLabel::PointerMoved, this, [this](int x, int y) {
        RunHandler(this, [&] { model_->PointerMoved(x, y); });
    });
    connect(Label1, &TFieldLabel::PointerPressed, this, [this](int x, int y) {
        RunHandler(this, [&] { model_->PointerPressed(x, y); });
    });
    Label1->SetFieldBounds(0, 0, TDesign::FieldWidth, TDesign::FieldHeight);
    SetClientSize(TDesign::ClientWidth, TDesign::ClientHeight);

    Timer1 = new QTimer(this);
    Timer1->setInterval(TDesign::TickMs);
    ConnectHandler(Timer1, &QTimer::timeout, this, [this] {
        if (model_ != nullptr) model_->Tick();
    });
}

TForm2::~TForm2() = default;

void TForm2::Attach(TGameWindowModel& model) {
    model_ = &model;
    RunHandler(this, [this] { model_->FormCreate(); });
}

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
    for (const TMenu& menu : GameMenu()) {
        QMenu* m = MainMenu1->addMenu(ToQ(menu.Caption));
        m->setObjectName(QString::fromStdString(menu.Name));
        menus_[menu.Name] = m;
        for (const TMenuItem& item : menu.Items) {
            QAction* action = item.Separator() ? m->addSeparator() : m->addAction(ToQ(item.Caption));
            action->setObjectName(QString::fromStdString(item.Name));
            items_[item.Name] = action;
            if (item.Separator()) continue;
            action->setShortcut(ShortcutOf(item));
            action->setCheckable(item.Checkable);
            const TGameCommand command = item.Command;
            ConnectHandler(action, &QAction::triggered, this, [this, command] {
                if (model_ != nullptr) model_->Command(command);
            });
        }
    }
}

QAction* TForm2::Item(const std::string& name) const {
    const auto it = items_.find(name);
    return it == items_.end() ? nullptr : it->second;
}

QMenu* TForm2::Menu(const std::string& name) const {
    const auto it = menus_.find(name);
    return it == menus_.end() ? nullptr : it->second;
}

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

TClientBounds TForm2::LayoutBounds() {
    // The window system's longest side bounds the whole window, menu bar
    // included.
    const int side = MaxWindowSide();
    return {side, side - MainMenu1->sizeHint().height()};
}

void TForm2::PlaceBoxes(const TLayoutBoxes<int32_t>& box) {
    Label1->SetFieldBounds(box.FieldLeft, box.FieldTop, box.FieldWidth, box.FieldHeight);
    Label2->move(box.LinesLeft, Label2->y());
    Label3->move(box.LinesLeft, Label3->y());
    Label4->move(box.LinesLeft, Label4->y());
    SetClientSize(box.ClientWidth, box.ClientHeight);
}

void TForm2::SetClientSize(int width, int height) {
    const QPoint corner = pos();
    client_->setFixedSize(width, height);
    layout()->activate();
    // The window grows and shrinks from its top-left corner.
    if (pos() != corner) move(corner);
}

TFieldView& TForm2::Field() { return Label1->View(); }
bool TForm2::IsShown() { return isVisible(); }
void TForm2::CheckItem(const std::string& name, bool checked) {
    if (QAction* action = Item(name)) action->setChecked(checked);
}
void TForm2::ShowTraining(const std::string& text) {
    SetCaption(Label4, text);
    Label4->setVisible(!text.empty());
}
void TForm2::RunTimer(bool on) {
    if (on)
        Timer1->start();
    else
        Timer1->stop();
}
void TForm2::ShowCaption(const std::string& text) { setWindowTitle(ToQ(text)); }
void TForm2::ShowStatus(const std::string& text) { SetCaption(Label2, text); }
void TForm2::ShowKeys(const std::string& text) { SetCaption(Label3, text); }
void TForm2::HidePointer() { zk::HidePointer(Label1); }
void TForm2::ShowPointer() { zk::ShowPointer(Label1); }
void TForm2::ParkPointer() { zk::ParkPointer(this); }
void TForm2::ShowField() { Label1->Flush(); }
void TForm2::ShowParameters() {
    if (parametersDialog_ != nullptr) parametersDialog_->exec();
}
void TForm2::ShowHelp() {
    if (helpWindow_ != nullptr) helpWindow_->exec();
}
void TForm2::ShowStatistics(TStatsWindowModel& stats) {
    if (statsWindow_ != nullptr) statsWindow_->Open(stats);
}

void TForm2::ShowAbout() {
    if (aboutWindow_ != nullptr) aboutWindow_->exec();
}
void TForm2::CloseWindow() { close(); }
void TForm2::InputFields(const TInputRequest& request, TLineList& result) {
    zk::InputFields(request.Caption, request.Prompts, request.Defaults, request.Masks, request.PasswordChars,
                    result);
}

} // namespace zk
