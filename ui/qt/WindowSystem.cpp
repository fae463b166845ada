/*
 * Answers questions about top-level windows that depend on the window system: how large they may
 * be and how wide their frame is, and pushes out requests that are still buffered. On X11 it uses
 * the connection Qt already holds; without one, flushing does nothing and a requested frame comes
 * back empty. FrameOf() first uses the geometry Qt knows and turns to the window manager only when
 * that shows no frame. That question blocks the calling thread while it waits for an answer.
 */
#include "ui/qt/WindowSystem.h"

#include <QGuiApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

namespace zk {

namespace {

#if QT_CONFIG(xcb)
xcb_connection_t* X11Connection() {
    auto* app = qGuiApp;
    if (app == nullptr) return nullptr;
    // Null on every other platform (offscreen, Wayland).
    auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    // The 1 asks for an existing atom only, so a name that no client has registered gives
    // XCB_ATOM_NONE instead of creating it. A failed request gives the same result.
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

// The 32-bit values of a window property, empty when it is not there.
std::vector<uint32_t> Property(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property, xcb_atom_t type) {
    std::vector<uint32_t> values;
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, type, 0, 1024), nullptr);
    if (reply && reply->format == 32) {
        const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply));
        // The length is in bytes: 16 bytes make 4 values. The request reads at most 1024 units of
        // 32 bits, so a longer property is cut there.
        values.assign(data, data + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return values;
}

// A window manager runs and offers to tell a frame before the window is
// mapped (_NET_REQUEST_FRAME_EXTENTS).
bool ManagerAnswersFrameRequests(xcb_connection_t* c, xcb_window_t root, xcb_atom_t request) {
    const xcb_atom_t check = Atom(c, "_NET_SUPPORTING_WM_CHECK");
    const std::vector<uint32_t> manager = Property(c, root, check, XCB_ATOM_WINDOW);
    // The manager's own window names itself; a stale property from a
    // manager that has gone does not.
    if (manager.empty() || Property(c, manager[0], check, XCB_ATOM_WINDOW) != manager) return false;
    for (uint32_t atom : Property(c, root, Atom(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM))
        if (atom == request) return true;
    return false;
}

QMargins RequestedFrame(QWidget* window) {
    xcb_connection_t* c = X11Connection();
    if (c == nullptr) return {};
    const xcb_atom_t request = Atom(c, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t extents = Atom(c, "_NET_FRAME_EXTENTS");
    if (request == XCB_ATOM_NONE || extents == XCB_ATOM_NONE) return {};
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    if (!ManagerAnswersFrameRequests(c, root, request)) return {};

    // winId() creates the native window if the widget has none yet; the manager needs its id to
    // answer for a window that is not shown.
    const auto id = static_cast<xcb_window_t>(window->winId());
    xcb_client_message_event_t message = {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = request;
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(c);
    // The manager answers by setting the property: left, right, top, bottom.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(250);
    // Looks at least once, then about every 2 ms until 250 ms have passed. A manager that stays
    // silent costs the caller that whole wait and yields empty margins.
    do {
        const std::vector<uint32_t> e = Property(c, id, extents, XCB_ATOM_CARDINAL);
        if (e.size() == 4) {
            const qreal ratio = window->devicePixelRatioF();
            auto logical = [ratio](uint32_t v) { return static_cast<int>(v / ratio); };
            // QMargins takes left, top, right, bottom, hence the swapped middle indices. At a
            // ratio of 2, the property {4, 4, 30, 4} becomes left 2, top 15, right 2, bottom 2;
            // fractions are dropped.
            return QMargins(logical(e[0]), logical(e[2]), logical(e[1]), logical(e[3]));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    } while (std::chrono::steady_clock::now() < until);
    return {};
}
#endif

} // namespace

void SendToWindowSystem() {
#if QT_CONFIG(xcb)
    if (xcb_connection_t* connection = X11Connection()) xcb_flush(connection);
#endif
}

int MaxWindowSide() {
    if (QGuiApplication::platformName() == QLatin1String("xcb")) return 32767;
    return QWIDGETSIZE_MAX;
}

QMargins FrameOf(QWidget* window) {
    const QRect frame = window->frameGeometry(), client = window->geometry();
    // QRect's right() and bottom() are one less than the true edge, but in both rectangles, so the
    // difference is exact: a frame from 100 to 307 around a client from 104 to 303 gives 4 on
    // either side.
    const QMargins known(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                         frame.bottom() - client.bottom());
    // All zeros means either that the frame is not known yet or that there is none. The frameless
    // flag settles the second case without asking the manager.
    if (!known.isNull() || (window->windowFlags() & Qt::FramelessWindowHint)) return known;
#if QT_CONFIG(xcb)
    return RequestedFrame(window);
#else
    return known;
#endif
}

} // namespace zk
