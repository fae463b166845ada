#include "ui/qt/Pointer.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "ui/qt/WindowSystem.h"

namespace zk {

void HidePointer(QWidget* widget) { widget->setCursor(Qt::BlankCursor); }

void ShowPointer(QWidget* widget) { widget->setCursor(Qt::ArrowCursor); }

void ParkPointer(QWidget* window) { QCursor::setPos(window->frameGeometry().topLeft()); }

void CentreOnScreen(QWidget* window) {
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->geometry();
    // The frame is what is centred. Once the toolkit knows the frame, a
    // top-level window's position is that of its frame; before, it is that
    // of the client area, and the window manager is asked what frame it
    // will give, so that the window first appears where it belongs.
    const bool frameKnown = window->frameGeometry() != window->geometry();
    const QMargins frame = FrameOf(window);
    const QSize outer = window->size().grownBy(frame);
    const QPoint corner(area.left() + (area.width() - outer.width()) / 2,
                        area.top() + (area.height() - outer.height()) / 2);
    window->move(frameKnown ? corner : corner + QPoint(frame.left(), frame.top()));
}

} // namespace zk
