#include "ui/qt/WindowSystem.h"

#include <QGuiApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

namespace zk {

void SendToWindowSystem() {
#if QT_CONFIG(xcb)
    auto* app = qGuiApp;
    if (app == nullptr) return;
    // Null on every other platform (offscreen, Wayland).
    if (auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>())
        if (xcb_connection_t* connection = x11->connection()) xcb_flush(connection);
#endif
}

int MaxWindowSide() {
    if (QGuiApplication::platformName() == QLatin1String("xcb")) return 32767;
    return QWIDGETSIZE_MAX;
}

} // namespace zk
