#pragma once
#include <cstddef>
#include <functional>
#include <string>

#include "common/TextHelpers.h"

namespace zk {

// Texts of the program's windows that every front-end shows the same way
// (Windows-1251).

// The help text's format: lines separated by single CRs, one %s for the title.
std::string HelpTextFormat();

// The most bytes of a message that the default error box shows: a line
// that fits on any screen, since a run of digits is never broken and the
// box grows as wide as its longest line.
constexpr size_t kErrorBoxMost = kMessageMost;

// The message as the default error box shows it: with a full stop added,
// unless it ends in a full stop or in a character sorting before it (a
// blank, "!", "-"...). A message of more than kErrorBoxMost bytes is shown
// as its first and last bytes with "..." between them, kErrorBoxMost bytes
// in all before the full stop.
std::string ErrorBoxText(const std::string& message);

// The default error box for an exception that escaped an event handler:
// `box` is handed the program title as caption and ErrorBoxText of the
// message. While one error box is on the screen, further errors are dropped
// rather than stacked.
void ShowErrorBoxThrough(const std::string& message,
                         const std::function<void(const std::string& caption, const std::string& text)>& box);

// Runs an event handler; the message of an exception that escapes it ends
// the handler and is handed to `showError` ("Неизвестная ошибка" for one
// that carries none), and the program goes on.
void RunShowingErrors(const std::function<void()>& handler, void (*showError)(const std::string& message));

} // namespace zk
