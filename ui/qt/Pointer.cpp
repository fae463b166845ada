#include "ui/qt/Pointer.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace zk {

void HidePointer(QWidget* widget) { widget->setCursor(Qt::BlankCursor); }

void ShowPointer(QWidget* widget) { widget->setCursor(Qt::ArrowCursor); }

void ParkPointer(QWidget* window) { QCursor::setPos(window->frameGeometry().topLeft()); }

void CentreOnScreen(QWidget* window) {
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->geometry();
    // A top-level window's position is that of its frame; before the first
    // showing the frame is not known yet and equals the client area.
    const QRect frame = window->frameGeometry();
    window->move(area.left() + (area.width() - frame.width()) / 2,
                 area.top() + (area.height() - frame.height()) / 2);
}

} // namespace zk
