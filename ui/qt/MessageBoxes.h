#pragma once
#include <functional>
#include <string>

#include "common/WindowTexts.h"

namespace zk {

enum class TBoxIcon { None, Error };

// What a message box shows; texts are Windows-1251.
struct TBoxContent {
    std::string caption;
    std::string text;
    TBoxIcon icon = TBoxIcon::None;
};

// The system message box with one "OK" button and no owner window; returns
// when the user has closed it. An empty caption stays empty here: callers
// that want the program title pass it.
void SystemMessageBox(const TBoxContent& box);

// Tests replace the modal box with an observer so that nothing blocks; an
// empty function restores the real box. Returns the previous runner.
using TBoxRunner = std::function<void(const TBoxContent&)>;
TBoxRunner SetMessageBoxRunner(TBoxRunner runner);

// The default error box for an exception that escaped an event handler: the
// message with a full stop added (unless it already ends in punctuation),
// the program title as caption and the error icon. While one error box is on
// the screen, further errors are dropped rather than stacked.
void ShowErrorBox(const std::string& message);

} // namespace zk
