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

#include "common/App.h"
#include "stats/StatsWindow.h"
#include "stats/StatsWindowPort.h"
#include "ui/qt/Fonts.h"
#include "ui/qt/Painter.h"
#include "ui/qt/QtText.h"

namespace zk {

namespace {

QRect ToRect(const TRect& r) { return QRect(r.Left, r.Top, r.Width, r.Height); }

std::optional<QString> SystemChooser(QWidget* parent, const QString& caption, const QString& suggested) {
    const QString path = QFileDialog::getSaveFileName(parent, caption, suggested, QStringLiteral("CSV (*.csv)"));
    if (path.isEmpty()) return std::nullopt;
    return path;
}

} // namespace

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
    ProgressBar->setRange(0, 1000);
    ProgressBar->setTextVisible(false);
    TableScroll = new QScrollBar(Qt::Vertical, this);
    TableScroll->setFocusPolicy(Qt::NoFocus);
    TableScroll->hide();
    // The wheel over the bar moves the rows as over the table.
    TableScroll->installEventFilter(this);
    connect(TableScroll, &QAbstractSlider::actionTriggered, this, [this](int action) {
        if (filling_ || model_ == nullptr) return;
        switch (action) {
        case QAbstractSlider::SliderSingleStepSub: model_->ScrollTable(ETableScroll::LineUp); break;
        case QAbstractSlider::SliderSingleStepAdd: model_->ScrollTable(ETableScroll::LineDown); break;
        case QAbstractSlider::SliderPageStepSub: model_->ScrollTable(ETableScroll::PageUp); break;
        case QAbstractSlider::SliderPageStepAdd: model_->ScrollTable(ETableScroll::PageDown); break;
        case QAbstractSlider::SliderToMinimum: model_->ScrollTable(ETableScroll::Top); break;
        case QAbstractSlider::SliderToMaximum: model_->ScrollTable(ETableScroll::Bottom); break;
        case QAbstractSlider::SliderMove: model_->ScrollTable(ETableScroll::To, TableScroll->sliderPosition()); break;
        default: break;
        }
        // The bar shows the row the model stands at, not the one it was moved to.
        TableScroll->setSliderPosition(model_->TableTop());
    });
    ReadTimer = new QTimer(this);
    ReadTimer->setInterval(0);
    connect(ReadTimer, &QTimer::timeout, this, [this] {
        if (model_ != nullptr) model_->TimerTick();
    });
    connect(PlayerList, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (filling_ || model_ == nullptr) return;
        model_->ChoosePlayer(i);
        // Another player's table: the scroll bar is placed and set again.
        Relayout();
    });
    connect(SpanList, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (filling_ || model_ == nullptr) return;
        model_->ChooseSpan(i);
        update();
    });
    connect(LineList, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (filling_ || model_ == nullptr) return;
        model_->ChooseLine(i);
        update();
    });
    connect(SaveButton, &QPushButton::clicked, this, [this] {
        if (model_ != nullptr) model_->SavePressed();
    });
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, [this] {
        if (model_ != nullptr) model_->CancelPressed();
    });
    CloseButton->setDefault(true);
    for (QPushButton* button : {SaveButton, CloseButton, CancelButton}) button->installEventFilter(this);
}

// What the model asks of the window while it shows.
class TStatsForm::TPort final : public TStatsWindowPort {
public:
    explicit TPort(TStatsForm& form) : form_(form) {}
    void SetReadTimer(bool on) override {
        if (on)
            form_.ReadTimer->start();
        else
            form_.ReadTimer->stop();
    }
    void FillLists(const std::vector<std::string>& players, int player, const std::vector<std::string>& spans,
                   int span) override {
        form_.filling_ = true;
        form_.PlayerList->clear();
        for (const std::string& name : players) form_.PlayerList->addItem(ToQ(name));
        form_.PlayerList->setCurrentIndex(player);
        form_.SpanList->clear();
        for (const std::string& item : spans) form_.SpanList->addItem(ToQ(item));
        form_.SpanList->setCurrentIndex(span);
        form_.filling_ = false;
    }
    void FillLineList(const std::vector<std::string>& items, int chosen) override {
        form_.filling_ = true;
        form_.LineList->clear();
        for (const std::string& item : items) form_.LineList->addItem(ToQ(item));
        form_.LineList->setCurrentIndex(chosen);
        form_.filling_ = false;
    }
    void Relayout() override { form_.Relayout(); }
    std::optional<std::string> ChooseSaveFile(const std::string& caption, const std::string& suggested) override {
        const std::optional<QString> chosen = form_.chooser_(&form_, ToQ(caption), ToQ(suggested));
        if (!chosen) return std::nullopt;
        return chosen->toStdString();
    }
    void ShowError(const std::string& text) override {
        QMessageBox::warning(&form_, ToQ(ApplicationTitle()), ToQ(text));
    }
    void EndModal() override { form_.reject(); }

private:
    TStatsForm& form_;
};

void TStatsForm::Open(TStatsWindowModel& model) {
    model_ = &model;
    setWindowTitle(ToQ(model.Caption()));
    SaveButton->setText(ToQ(model.SaveText()));
    CloseButton->setText(ToQ(model.CloseText()));
    CancelButton->setText(ToQ(model.CancelText()));
    setMinimumSize(TStatsWindowModel::kLeastSize.Width, TStatsWindowModel::kLeastSize.Height);
    // No larger than the work area of the screen it opens on, in the
    // window system's logical pixels, its frame as the window system drew it
    // last time or, before it has, the room the model leaves for one.
    const QScreen* screen = parentWidget() != nullptr ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    const QSize work = screen != nullptr ? screen->availableGeometry().size() : QSize(10000, 10000);
    const QSize framed = frameGeometry().size() - size();
    const TSize frame = framed.width() > 0 && framed.height() > 0 ? TSize{framed.width(), framed.height()}
                                                                  : TStatsWindowModel::kFrameAllowance;
    const TSize opening = TStatsWindowModel::OpeningSize({work.width(), work.height()}, frame);
    resize(opening.Width, opening.Height);
    TPort port(*this);
    model.Opened(port);
    exec();
    model.Closed();
    model_ = nullptr;
}

void TStatsForm::Relayout() {
    if (model_ == nullptr) return;
    model_->Resized({width(), height()});
    const TStatsScreen s = model_->Layout({width(), height()});
    const bool read = !s.Reading;
    PlayerList->setVisible(read);
    SpanList->setVisible(read);
    LineList->setVisible(read);
    SaveButton->setVisible(read);
    ProgressBar->setVisible(s.ShowProgress);
    CancelButton->setVisible(s.ShowProgress);
    PlayerList->setGeometry(ToRect(s.PlayerList));
    SpanList->setGeometry(ToRect(s.SpanList));
    LineList->setGeometry(ToRect(s.LineList));
    SaveButton->setGeometry(ToRect(s.SaveButton));
    CloseButton->setGeometry(ToRect(s.CloseButton));
    CancelButton->setGeometry(ToRect(s.CancelButton));
    ProgressBar->setGeometry(ToRect(s.ProgressBar));
    ProgressBar->setValue(s.ProgressPermille);
    const TStatsScreen::TScrollBar& bar = s.TableScroll;
    filling_ = true;
    TableScroll->setVisible(read && bar.Shown);
    TableScroll->setGeometry(ToRect(bar.Box));
    TableScroll->setRange(0, std::max(0, bar.Rows - bar.Page));
    TableScroll->setPageStep(std::max(1, bar.Page));
    TableScroll->setValue(bar.Position);
    filling_ = false;
    update();
}

void TStatsForm::wheelEvent(QWheelEvent* event) {
    const QPoint at = event->position().toPoint();
    if (model_ != nullptr && model_->TableWheel({at.x(), at.y()}, event->angleDelta().y()))
        event->accept();
    else
        QDialog::wheelEvent(event);
}

bool TStatsForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == TableScroll && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        const QPoint at = TableScroll->mapTo(this, wheel->position().toPoint());
        if (model_ != nullptr) model_->TableWheel({at.x(), at.y()}, wheel->angleDelta().y());
        return true;
    }
    // A button's arrows move the focus unless they move the table.
    if (event->type() == QEvent::KeyPress && (watched == SaveButton || watched == CloseButton || watched == CancelButton))
        return TableKey(*static_cast<QKeyEvent*>(event));
    return QDialog::eventFilter(watched, event);
}

bool TStatsForm::TableKey(const QKeyEvent& event) {
    if (model_ == nullptr || (event.modifiers() != Qt::NoModifier && event.modifiers() != Qt::KeypadModifier))
        return false;
    switch (event.key()) {
    case Qt::Key_Up: return model_->TableKey(ETableKey::Up);
    case Qt::Key_Down: return model_->TableKey(ETableKey::Down);
    case Qt::Key_PageUp: return model_->TableKey(ETableKey::PageUp);
    case Qt::Key_PageDown: return model_->TableKey(ETableKey::PageDown);
    case Qt::Key_Home: return model_->TableKey(ETableKey::Home);
    case Qt::Key_End: return model_->TableKey(ETableKey::End);
    default: return false;
    }
}

void TStatsForm::keyPressEvent(QKeyEvent* event) {
    // The keys a list leaves over move the table's rows.
    if (TableKey(*event)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TStatsForm::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    Relayout();
}

void TStatsForm::paintEvent(QPaintEvent*) {
    if (model_ == nullptr) return;
    QPainter painter(this);
    PaintDisplayList(painter, model_->Layout({width(), height()}));
}

} // namespace zk
