/*
 * Binds a Qt dialog to the statistics model. Input from the lists, buttons, scroll bar, wheel and
 * keys goes to the model, and the model answers through the port, which sets texts, fills lists,
 * runs the timer and asks for a new layout. The model is known only while Open runs, so the
 * handlers test for it first. The places of the controls and the painted content both come from
 * the model's layout for the current client size. A flag raised while code fills the controls
 * keeps the resulting signals from passing for the user's choices.
 */
#include "ui/qt/StatsWindow.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <utility>

#include "common/App.h"
#include "stats/StatsWindow.h"
#include "stats/StatsWindowPort.h"
#include "ui/qt/Fonts.h"
#include "ui/qt/Painter.h"
#include "ui/qt/QtText.h"

namespace zk {

namespace {

QRect ToRect(const TRect& r) { return QRect(r.Left, r.Top, r.Width, r.Height); }

constexpr TCode<ETableKey> kTableKeys[] = {{Qt::Key_Up, ETableKey::Up},         {Qt::Key_Down, ETableKey::Down},
                                           {Qt::Key_PageUp, ETableKey::PageUp}, {Qt::Key_PageDown, ETableKey::PageDown},
                                           {Qt::Key_Home, ETableKey::Home},     {Qt::Key_End, ETableKey::End}};
// Qt reports a drag of the handle as SliderMove, the one entry with the second field set; the
// others are steps or jumps to an end.
constexpr TCode<TScrollMove> kScrollMoves[] = {
    {QAbstractSlider::SliderSingleStepSub, {ETableScroll::LineUp}},
    {QAbstractSlider::SliderSingleStepAdd, {ETableScroll::LineDown}},
    {QAbstractSlider::SliderPageStepSub, {ETableScroll::PageUp}},
    {QAbstractSlider::SliderPageStepAdd, {ETableScroll::PageDown}},
    {QAbstractSlider::SliderToMinimum, {ETableScroll::Top}},
    {QAbstractSlider::SliderToMaximum, {ETableScroll::Bottom}},
    {QAbstractSlider::SliderMove, {ETableScroll::To, true}}};

std::optional<QString> SystemChooser(QWidget* parent, const QString& caption, const QString& suggested) {
    const QString path = QFileDialog::getSaveFileName(parent, caption, suggested, QStringLiteral("CSV (*.csv)"));
    // Qt reports a cancelled dialog as an empty path; the caller gets it as no value.
    if (path.isEmpty()) return std::nullopt;
    return path;
}

} // namespace

// An empty std::function tests false, so the default argument leads to the system's dialog.
TStatsForm::TStatsForm(TFileChooser chooser, QWidget* parent)
    : QDialog(parent), chooser_(chooser ? std::move(chooser) : TFileChooser(SystemChooser)) {
    setFont(SansSerifFont(12));
    PlayerList = new QComboBox(this);
    SpanList = new QComboBox(this);
    LineList = new QComboBox(this);
    SaveButton = new QPushButton(this);
    CloseButton = new QPushButton(this);
    CancelButton = new QPushButton(this);
    ProgressBar = new QProgressBar(this);
    // The scale is the one Relayout sets in thousandths: a value of 250 draws the bar a quarter
    // full.
    ProgressBar->setRange(0, 1000);
    ProgressBar->setTextVisible(false);
    TableScroll = new QScrollBar(Qt::Vertical, this);
    // Without focus of its own the bar leaves the arrow keys to the control that had them.
    TableScroll->setFocusPolicy(Qt::NoFocus);
    TableScroll->hide();
    // Relayout uses the value of EStatsControl as an index here, so the order must stay that of
    // the enum.
    controls_ = {PlayerList, SpanList, LineList, SaveButton, CloseButton, CancelButton, ProgressBar, TableScroll};
    // The wheel over the bar moves the rows as over the table.
    TableScroll->installEventFilter(this);
    // When this signal comes, sliderPosition() already holds the place the action leads to while
    // value() still holds the old one, so the former is passed on.
    connect(TableScroll, &QAbstractSlider::actionTriggered, this, [this](int action) {
        if (!filling_ && model_ != nullptr) model_->ScrollBarMoved(FromCode(kScrollMoves, action), TableScroll->sliderPosition());
    });
    ReadTimer = new QTimer(this);
    // At 0 ms the timer fires each time the event loop has worked off its pending events, so
    // reading alternates with input and painting. It stays off until the port starts it.
    ReadTimer->setInterval(0);
    connect(ReadTimer, &QTimer::timeout, this, [this] {
        if (model_ != nullptr) model_->TimerTick();
    });
    for (const auto& [box, list] : {std::pair{PlayerList, EStatsControl::PlayerList},
                                    std::pair{SpanList, EStatsControl::SpanList},
                                    std::pair{LineList, EStatsControl::LineList}})
        connect(box, &QComboBox::currentIndexChanged, this, [this, list](int i) {
            if (!filling_ && model_ != nullptr) model_->ListChosen(list, i);
        });
    connect(SaveButton, &QPushButton::clicked, this, [this] {
        if (model_ != nullptr) model_->SavePressed();
    });
    // The model is not told here: closing ends exec(), and control returns to it from RunModal.
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, [this] {
        if (model_ != nullptr) model_->CancelPressed();
    });
    // Enter presses this button unless another button has the focus.
    CloseButton->setDefault(true);
    // The filter sees a button's key presses before the button does.
    for (QPushButton* button : {SaveButton, CloseButton, CancelButton}) button->installEventFilter(this);
}

// What the model asks of the window while it shows.
class TStatsForm::TPort final : public TStatsWindowPort {
public:
    explicit TPort(TStatsForm& form) : form_(form) {}
    void SetTexts(const std::string& caption, const std::string& save, const std::string& close,
                  const std::string& cancel) override {
        form_.setWindowTitle(ToQ(caption));
        form_.SaveButton->setText(ToQ(save));
        form_.CloseButton->setText(ToQ(close));
        form_.CancelButton->setText(ToQ(cancel));
    }
    void SizeClient(TSize client) override { form_.resize(client.Width, client.Height); }
    // Blocks in a nested event loop in which the timer and all handlers run. The result is
    // dropped, so accept and reject end the showing alike.
    void RunModal() override { form_.exec(); }
    void SetReadTimer(bool on) override {
        if (on)
            form_.ReadTimer->start();
        else
            form_.ReadTimer->stop();
    }
    void FillLists(const std::vector<std::string>& players, int player, const std::vector<std::string>& spans,
                   int span) override {
        Fill(form_.PlayerList, players, player);
        Fill(form_.SpanList, spans, span);
    }
    void FillLineList(const std::vector<std::string>& items, int chosen) override { Fill(form_.LineList, items, chosen); }
    void Relayout() override { form_.Relayout(); }
    std::optional<std::string> ChooseSaveFile(const std::string& caption, const std::string& suggested) override {
        const std::optional<QString> chosen = form_.chooser_(&form_, ToQ(caption), ToQ(suggested));
        if (!chosen) return std::nullopt;
        // The path goes out as UTF-8, unlike the window's texts, so a file name may hold
        // characters that Windows-1251 lacks.
        return chosen->toStdString();
    }
    void ShowError(const std::string& text) override {
        QMessageBox::warning(&form_, ToQ(ApplicationTitle()), ToQ(text));
    }
    void EndModal() override { form_.reject(); }

private:
    // Filled without telling the model, which chose the item itself.
    void Fill(QComboBox* list, const std::vector<std::string>& items, int chosen) {
        // Clearing and adding change the current index by themselves: refilling a list with item 2
        // chosen can signal -1, then 0, then 2. The flag holds back all of these.
        form_.filling_ = true;
        list->clear();
        for (const std::string& item : items) list->addItem(ToQ(item));
        list->setCurrentIndex(chosen);
        form_.filling_ = false;
    }
    TStatsForm& form_;
};

// Returns once the model's Show has returned. The port lives on this stack frame, so the model may
// use it only during Show.
void TStatsForm::Open(TStatsWindowModel& model) {
    model_ = &model;
    setMinimumSize(TStatsWindowModel::kLeastSize.Width, TStatsWindowModel::kLeastSize.Height);
    // No larger than the work area of the screen it opens on, in the
    // window system's logical pixels, its frame as the window system drew it
    // last time or, before it has, the room the model leaves for one.
    const QScreen* screen = parentWidget() != nullptr ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    // With no screen known, the size is large enough to set no practical limit.
    const QSize work = screen != nullptr ? screen->availableGeometry().size() : QSize(10000, 10000);
    // Before the first showing both sizes are equal and the difference is 0, which selects the
    // allowance. Later a frame of 816 by 639 around a client of 800 by 600 gives 16 by 39.
    const QSize framed = frameGeometry().size() - size();
    const TSize frame = framed.width() > 0 && framed.height() > 0 ? TSize{framed.width(), framed.height()}
                                                                  : TStatsWindowModel::kFrameAllowance;
    TPort port(*this);
    model.Show(port, {work.width(), work.height()}, frame);
    model_ = nullptr;
}

// Runs on every resize and whenever the model asks. The model hears the new size first, so that
// the layout fetched next rests on it.
void TStatsForm::Relayout() {
    if (model_ == nullptr) return;
    model_->Resized({width(), height()});
    const TStatsScreen s = model_->Layout({width(), height()});
    for (int i = 0; i < kStatsControls; ++i) {
        const TControlPlace place = s.Control(static_cast<EStatsControl>(i));
        controls_[static_cast<size_t>(i)]->setGeometry(ToRect(place.Box));
        controls_[static_cast<size_t>(i)]->setVisible(place.Shown);
    }
    ProgressBar->setValue(s.ProgressPermille);
    const TStatsScreen::TScrollBar& bar = s.TableScroll;
    filling_ = true;
    // 50 rows with a page of 12 give a range of 0 to 38. When the rows fit on a page, the range is
    // 0 to 0 rather than negative.
    TableScroll->setRange(0, std::max(0, bar.Rows - bar.Page));
    TableScroll->setPageStep(std::max(1, bar.Page));
    TableScroll->setValue(bar.Position);
    filling_ = false;
    // Moving the controls does not by itself repaint what paintEvent draws, so the whole window is
    // marked for it.
    update();
}

void TStatsForm::wheelEvent(QWheelEvent* event) {
    const QPoint at = event->position().toPoint();
    // The model decides by the position whether the wheel is its own; a turn it declines takes
    // Qt's usual way.
    if (model_ != nullptr && model_->TableWheel({at.x(), at.y()}, event->angleDelta().y()))
        event->accept();
    else
        QDialog::wheelEvent(event);
}

bool TStatsForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == TableScroll && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        // The event's position is relative to the bar, while the model expects the window's
        // coordinates.
        const QPoint at = TableScroll->mapTo(this, wheel->position().toPoint());
        if (model_ != nullptr) model_->TableWheel({at.x(), at.y()}, wheel->angleDelta().y());
        // Swallowed even if the model did nothing, or the bar would scroll by its own rule as
        // well.
        return true;
    }
    // A button's arrows move the focus unless they move the table.
    if (event->type() == QEvent::KeyPress && (watched == SaveButton || watched == CloseButton || watched == CancelButton))
        return TableKey(*static_cast<QKeyEvent*>(event));
    return QDialog::eventFilter(watched, event);
}

bool TStatsForm::TableKey(const QKeyEvent& event) {
    // Qt flags keys of the numeric pad with a modifier though nothing is held. It is masked out,
    // so only real ones such as Shift or Ctrl count as held.
    const Qt::KeyboardModifiers held = event.modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier);
    return model_ != nullptr && model_->KeyPressed(FromCode(kTableKeys, event.key()), held != Qt::NoModifier);
}

void TStatsForm::keyPressEvent(QKeyEvent* event) {
    // The keys a list leaves over move the table's rows.
    if (TableKey(*event)) {
        event->accept();
        return;
    }
    // The base class handles the rest, such as Escape, which closes the dialog.
    QDialog::keyPressEvent(event);
}

void TStatsForm::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    Relayout();
}

// The layout is asked for anew at each paint, so no copy of it can go stale between a change in
// the model and the drawing.
void TStatsForm::paintEvent(QPaintEvent*) {
    if (model_ == nullptr) return;
    QPainter painter(this);
    PaintDisplayList(painter, model_->Layout({width(), height()}));
}

} // namespace zk
