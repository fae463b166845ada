#pragma once
#include <QDialog>
#include <QString>
#include <array>
#include <functional>
#include <optional>

#include "stats/StatsWindow.h"

class QComboBox;
class QProgressBar;
class QScrollBar;
class QPushButton;
class QTimer;

namespace zk {

// The «Статистика» window on Qt: it draws what the model lays out, hands the
// model its events (a player, a span or the chart's line chosen, save, resize, cancel) and does
// what the model asks of it through its port. The history is read in slices
// from a 0 ms timer, so that the game window behind it goes on.
class TStatsForm : public QDialog {
    Q_OBJECT
public:
    // Asks where to save: the path chosen, or nothing when the player
    // cancels. The system's save dialog unless another one is handed in.
    using TFileChooser =
        std::function<std::optional<QString>(QWidget* parent, const QString& caption, const QString& suggested)>;
    explicit TStatsForm(TFileChooser chooser = {}, QWidget* parent = nullptr);

    // Shows the window modally over the model's statistics, read anew.
    void Open(TStatsWindowModel& model);
    TStatsWindowModel* Model() const { return model_; }

    QComboBox* PlayerList;
    QComboBox* SpanList;
    QComboBox* LineList;
    QPushButton* SaveButton;
    QPushButton* CloseButton;
    QPushButton* CancelButton;
    QProgressBar* ProgressBar;
    QScrollBar* TableScroll;
    QTimer* ReadTimer;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class TPort;
    void Relayout();
    // A key that moves the table's rows, handed to the model: true when it did.
    bool TableKey(const QKeyEvent& event);

    TFileChooser chooser_;
    // The controls by EStatsControl.
    std::array<QWidget*, kStatsControls> controls_{};
    TStatsWindowModel* model_ = nullptr;
    bool filling_ = false;
};

} // namespace zk
