#pragma once
#include <QMargins>

class QWidget;

namespace zk {

// Sends what the program has asked of the window system so far, now rather
// than whenever the event loop next flushes its connection. On X11 a window
// property (the opacity of a fading window) otherwise waits in the
// connection's buffer until some repaint or input happens to flush it.
void SendToWindowSystem();

// The longest side, in pixels, that the window system (or, where it sets
// none, the toolkit) allows a top-level window: 32767 on X11, whose server
// refuses a larger window.
int MaxWindowSide();

// The frame that the window manager gives (or will give) a top-level
// window, around its client area. For a window not yet shown, an X11 window
// manager that offers it is asked for the frame it will give, so that the
// window can be placed by its frame before it first appears; where none
// answers, the frame is not known yet and counts as none.
QMargins FrameOf(QWidget* window);

} // namespace zk
