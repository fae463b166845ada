#pragma once
#include <QObject>
#include <QWidget>
#include <functional>

namespace zk {

// Runs an event handler of a window, the one way that every handler of
// every window runs:
//   - an exception that escapes it ends the handler and is shown in the
//     error box, and the program goes on;
//   - what the handler painted on a field of the window is then shown;
//   - when a modal window opened and closed inside it, the window is made
//     active again, whatever the window system did with the focus.
// Without a window only the first step applies.
void RunHandler(QWidget* window, const std::function<void()>& handler);

inline QWidget* HandlerWindow(QObject* receiver) { return qobject_cast<QWidget*>(receiver); }

// Connects a signal to a handler that is a member of the receiver; it runs
// through RunHandler with the receiver's window (none for a receiver that is
// not a widget).
template <class Sender, class Signal, class Receiver, class... Args>
QMetaObject::Connection ConnectHandler(Sender* sender, Signal signal, Receiver* receiver,
                                       void (Receiver::*handler)(Args...)) {
    return QObject::connect(sender, signal, receiver, [receiver, handler](Args... args) {
        RunHandler(HandlerWindow(receiver), [&] { (receiver->*handler)(args...); });
    });
}

// The same for a handler of the window that is not a member of it.
template <class Sender, class Signal>
QMetaObject::Connection ConnectHandler(Sender* sender, Signal signal, QWidget* window,
                                       std::function<void()> handler) {
    return QObject::connect(sender, signal, window,
                            [window, handler] { RunHandler(window, handler); });
}

} // namespace zk
