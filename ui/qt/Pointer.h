#pragma once

class QWidget;

namespace zk {

// The pointer over a widget: invisible, or the default arrow.
void HidePointer(QWidget* widget);
void ShowPointer(QWidget* widget);
// Moves the mouse pointer to the outer top-left corner of the window's frame.
void ParkPointer(QWidget* window);
// Places a top-level window in the middle of its screen (outer frame).
void CentreOnScreen(QWidget* window);

} // namespace zk
