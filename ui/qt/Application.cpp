/*
 * Sends the events Qt dispatches through RunHandler and takes tool tips out of that path, so that
 * they stay up for the shared hint pause. Apart from that, a message filter set in front of the
 * current Qt handler drops one warning, and the window icon is loaded on request.
 */
#include "ui/qt/Application.h"

#include <QHelpEvent>
#include <QIcon>
#include <QLibraryInfo>
#include <QToolTip>
#include <QWidget>

#include "common/Cp1251.h"
#include "ui/qt/Handlers.h"
#include "ui/qt/Pictures.h"

namespace zk {

namespace {
int& HintPause() {
    static int pause = 2500;
    return pause;
}
} // namespace

int HintHidePause() { return HintPause(); }
void SetHintHidePause(int ms) { HintPause() = ms; }

namespace {
QtMessageHandler previousHandler = nullptr;

void FilterMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"))) return;
    if (previousHandler != nullptr) previousHandler(type, context, message);
}
} // namespace

// Call it once: the handler it replaces is kept for forwarding, and a second call would keep
// FilterMessages itself, which would then call itself without end.
void IgnoreMissingRuntimeDirWarning() { previousHandler = qInstallMessageHandler(FilterMessages); }

QString DesktopFileName() { return QStringLiteral(ZK_APP_ID); }

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // Qt's own texts (an edit's context menu) come from Qt's Russian
    // translation where it is installed; without it they stay English.
    if (qtTexts_.load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(&qtTexts_);
    setDesktopFileName(DesktopFileName());
}

void TApplication::SetProgramIcon() {
    if (iconSet_) return;
    iconSet_ = true;
    InitPictures();
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/zorkubik-%1.png").arg(size), QSize(size, size));
    setWindowIcon(icon);
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    // Stays false when the event's handler throws, since the exception leaves the lambda before
    // the result is assigned.
    bool handled = false;
    RunHandler(nullptr, [&] {
        if (event->type() == QEvent::ToolTip && receiver->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(receiver);
            // A negative duration means the widget set none of its own; a widget with one takes
            // the normal route below.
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
