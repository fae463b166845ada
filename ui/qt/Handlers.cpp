#include "ui/qt/Handlers.h"

#include <QEvent>
#include <QPointer>

#include "common/Cp1251.h"
#include "common/WindowTexts.h"
#include "ui/qt/FieldWidget.h"
#include "ui/qt/MessageBoxes.h"

namespace zk {

namespace {

// Notes whether the window was blocked by a modal window that has closed
// again: Qt tells it so when the modal window goes.
class TModalWatch final : public QObject {
public:
    explicit TModalWatch(QWidget* window) : window_(window) { window_->installEventFilter(this); }
    ~TModalWatch() override {
        if (window_) window_->removeEventFilter(this);
    }
    bool Ran() const { return ran_; }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::WindowUnblocked) ran_ = true;
        return false;
    }

private:
    QPointer<QWidget> window_;
    bool ran_ = false;
};

void ShowingErrors(const std::function<void()>& handler) { RunShowingErrors(handler, ShowErrorBox); }

} // namespace

void RunHandler(QWidget* window, const std::function<void()>& handler) {
    if (window == nullptr) {
        ShowingErrors(handler);
        return;
    }
    const QPointer<QWidget> target = window->window();
    TModalWatch watch(target);
    ShowingErrors(handler);
    if (!target) return; // the handler ended the window
    for (TFieldLabel* field : target->findChildren<TFieldLabel*>()) field->Flush();
    if (watch.Ran() && target->isVisible()) target->activateWindow();
}

} // namespace zk
