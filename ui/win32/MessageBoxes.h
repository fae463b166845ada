#pragma once
#include <functional>
#include <string>

namespace zk {

// The system message box with one "OK" button and no owner window, optionally
// with the error icon; returns when the user has closed it. Texts are
// Windows-1251; an empty caption stays empty here.
void SystemMessageBox(const std::string& caption, const std::string& text, bool errorIcon);

// The default error box for an exception that escaped an event handler: the
// message with its full stop, the program title as caption and the error
// icon. While one error box is on the screen, further errors are dropped
// rather than stacked.
void ShowErrorBox(const std::string& message);

// Runs an event handler; an exception that escapes it ends the handler and
// is shown in the error box, and the program goes on.
void RunHandler(const std::function<void()>& handler);

} // namespace zk
