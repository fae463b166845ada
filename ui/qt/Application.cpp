#include "ui/qt/Application.h"

#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

#include "common/Cp1251.h"
#include "ui/qt/Handlers.h"

namespace zk {

namespace {
int& HintPause() {
    static int pause = 2500;
    return pause;
}
} // namespace

int HintHidePause() { return HintPause(); }
void SetHintHidePause(int ms) { HintPause() = ms; }

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    bool handled = false;
    RunHandler(nullptr, [&] {
        if (event->type() == QEvent::ToolTip && receiver->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(receiver);
            if (!widget->toolTip().isEmpty() && widget->toolTipDuration() < 0) {
                const auto* help = static_cast<QHelpEvent*>(event);
                QToolTip::showText(help->globalPos(), widget->toolTip(), widget, QRect(),
                                   HintHidePause());
                handled = true;
                return;
            }
        }
        handled = QApplication::notify(receiver, event);
    });
    return handled;
}

} // namespace zk
