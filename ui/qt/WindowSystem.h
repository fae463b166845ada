#pragma once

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

} // namespace zk
