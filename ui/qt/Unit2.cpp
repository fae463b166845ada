/*
 * Builds the game window, a menu bar over a client area of fixed size with the field and three
 * text lines, and ties it to the game's model. Pointer moves, menu commands and timer ticks go to
 * the model, while the core's screen object changes the widgets through the port. Attach has to
 * come before the field's first pointer event, whose handlers use the model directly; the timer
 * and the menu wait for one. ShowModal blocks in an event loop of its own, which ends when the
 * window is hidden.
 */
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

// Red is in the high byte: 0xFF8000 gives 255, 128, 0.
QColor ColourOf(TColor c) { return QColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF); }

QLabel* MakeLine(QWidget* parent, const char* name, int top, TColor colour,
                 int fontPixels = TDesign::LinesFontPixels) {
    auto* label = new QLabel(parent);
    // The port finds a line by this name among the direct children of the client area, so both
    // name and parent matter.
    label->setObjectName(QLatin1String(name));
    // Otherwise Qt could take a text with angle brackets for markup.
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
    // Compared after the line breaks are converted, since the label holds the converted form. An
    // unchanged text costs no new measuring or painting.
    if (caption == label->text()) return;
    label->setText(caption);
    // No layout manages these labels, so each must be fitted to its new text here.
    label->adjustSize();
}

// Function keys count from 1 and 0 means no shortcut: 3 gives F1 + 2, which is F3, or Alt+F3 with
// Alt set.
QKeySequence ShortcutOf(const TMenuItem& item) {
    if (item.FunctionKey == 0) return QKeySequence();
    const int key = Qt::Key_F1 + (item.FunctionKey - 1);
    return QKeySequence(item.Alt ? (Qt::ALT | key) : key);
}

} // namespace

// The window's widgets as the core's game screen drives them, each found by
// its part's name.
class TForm2::TPort final : public TGameWindowPort {
public:
    explicit TPort(TForm2& form) : form_(form) {}

    void FlushField() override { form_.Label1->Flush(); }
    bool IsShown() override { return form_.isVisible(); }
    void RunTimer(bool on) override { form_.RunTimer(on); }
    void CheckItem(const std::string& item, bool checked) override {
        // A name that is not in the menu is passed over.
        if (QAction* action = form_.Item(item)) action->setChecked(checked);
    }
    void SetText(const std::string& part, const std::string& text) override {
        if (part == GamePart::Window)
            form_.setWindowTitle(ToQ(text));
        else if (QLabel* label = Line(part))
            SetCaption(label, text);
    }
    void ShowPart(const std::string& part, bool shown) override {
        if (QLabel* label = Line(part)) label->setVisible(shown);
    }
    void MovePart(const std::string& part, int left, int top) override {
        if (QLabel* label = Line(part)) label->move(left, top);
    }
    void PlaceField(int left, int top, int width, int height) override {
        form_.Label1->SetFieldBounds(left, top, width, height);
    }
    void SizeClient(int width, int height) override { form_.SetClientSize(width, height); }
    TClientBounds LayoutBounds() override {
        // The window system's longest side bounds the whole window, menu
        // bar included.
        const int side = MaxWindowSide();
        // Only the height gives way to the menu: a side of 1000 and a menu bar of 22 leave 1000 by
        // 978.
        return {side, side - form_.MainMenu1->sizeHint().height()};
    }
    void SetPointerHidden(bool hidden) override {
        if (hidden)
            zk::HidePointer(form_.Label1);
        else
            zk::ShowPointer(form_.Label1);
    }
    // The qualifier is needed, as the bare name would find this member instead of the free
    // function.
    void ParkPointer() override { zk::ParkPointer(&form_); }
    // Returns when the window shown has been closed. Statistics go their own way because that
    // window needs a model to show; a window that was not handed in is skipped.
    void ShowModal(TGameModal which, TStatsWindowModel* stats) override {
        if (which == TGameModal::Statistics) {
            if (form_.statsWindow_ != nullptr && stats != nullptr) form_.statsWindow_->Open(*stats);
            return;
        }
        // Any value other than the two tested here opens the about window.
        QDialog* dialog = which == TGameModal::Parameters ? form_.parametersDialog_
                          : which == TGameModal::Help     ? form_.helpWindow_
                                                          : form_.aboutWindow_;
        if (dialog != nullptr) dialog->exec();
    }
    // Closing hides the window, and hideEvent then ends the loop in ShowModal.
    void CloseWindow() override { form_.close(); }
    void InputFields(const TInputRequest& request, TLineList& result) override {
        zk::InputFields(request.Caption, request.Prompts, request.Defaults, request.Masks, request.PasswordChars,
                        result);
    }

private:
    // A line by its part's name; none for another part.
    QLabel* Line(const std::string& part) const {
        // Gives null when no label has the name, which the callers take as nothing to do.
        return form_.client_->findChild<QLabel*>(QString::fromStdString(part), Qt::FindDirectChildrenOnly);
    }

    TForm2& form_;
};

TForm2::TForm2(const TGameSettings& settings, QWidget* parent) : QWidget(parent, Qt::Window) {
    // A fixed frame with the system menu (and its close box) and the
    // minimise box, no maximise box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFont(SansSerifFont(TDesign::WindowFontPixels));
    QPalette pal = palette();
    // The background takes the colour of buttons in place of the usual window colour.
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
    Label2 = MakeLine(client_, GamePart::Status, TDesign::StatusTop, TDesign::StatusColour);
    Label3 = MakeLine(client_, GamePart::Keys, TDesign::KeysTop, TDesign::KeysColour);
    Label4 = MakeLine(client_, GamePart::Training, TDesign::TrainingTop, TDesign::TrainingColour, TDesign::WindowFontPixels);
    connect(Label1, &TFieldLabel::PointerMoved, this, [this](int x, int y) {
        RunHandler(this, [&] { model_->PointerMoved(x, y); });
    });
    connect(Label1, &TFieldLabel::PointerPressed, this, [this](int x, int y) {
        RunHandler(this, [&] { model_->PointerPressed(x, y); });
    });
    // Made after the menu and the labels, because the port reaches them through the form and the
    // screen takes the field's view. The screen is declared after the port and so is destroyed
    // before it.
    port_ = std::make_unique<TPort>(*this);
    screen_ = std::make_unique<TGameWindowScreen>(*port_, Label1->View());
    screen_->ShowDesign();

    // Only set up here; it first runs when RunTimer turns it on.
    Timer1 = new QTimer(this);
    Timer1->setInterval(TDesign::TickMs);
    ConnectHandler(Timer1, &QTimer::timeout, this, [this] {
        if (model_ != nullptr) model_->Tick();
    });
}

// Defined here, where TPort is complete, since the unique_ptr to it could not be deleted from the
// header.
TForm2::~TForm2() = default;

// The model is stored before its creation handler runs, so events raised by that handler already
// find it.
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
    // A font is sized either in points or in pixels, and Qt gives -1 for the unit not in use, so
    // only the valid one is set.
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
            // Separators are entered too, so Item finds them by name, but they get no shortcut and
            // no command.
            items_[item.Name] = action;
            if (item.Separator()) continue;
            action->setShortcut(ShortcutOf(item));
            action->setCheckable(item.Checkable);
            // Copied by value, because the handler outlives the loop's reference to the item.
            const TGameCommand command = item.Command;
            // This signal comes from the user's choice or a shortcut, not from setChecked, so
            // CheckItem can set a mark without running the command again.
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
    // Set before show(), since Qt does not apply a change of modality to a window already visible.
    setWindowModality(Qt::ApplicationModal);
    show();
    QEventLoop loop;
    modalLoop_ = &loop;
    // If the window was closed while it was being shown, hideEvent found no loop to end, and
    // entering one now would wait with nothing left to close.
    if (isVisible()) loop.exec(QEventLoop::DialogExec);
    modalLoop_ = nullptr;
}

void TForm2::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only the first showing by the program centres the window. Spontaneous events come from the
    // window system, as on restoring, and later showings keep the place the user chose.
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

void TForm2::SetClientSize(int width, int height) {
    const QPoint corner = pos();
    client_->setFixedSize(width, height);
    // Applies the new size at once instead of at the next layout event, so that the position
    // compared below is the final one.
    layout()->activate();
    // The window grows and shrinks from its top-left corner.
    if (pos() != corner) move(corner);
}

// Turning on a timer that already runs starts its interval afresh, so the next tick comes a full
// interval later.
void TForm2::RunTimer(bool on) {
    if (on)
        Timer1->start();
    else
        Timer1->stop();
}

TGameScreen& TForm2::Screen() { return *screen_; }

} // namespace zk
