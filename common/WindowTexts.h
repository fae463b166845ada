#pragma once
#include <string>

namespace zk {

// Texts of the program's windows that every front-end shows the same way
// (Windows-1251).

// The help text's format: lines separated by single CRs, one %s for the title.
std::string HelpTextFormat();

// The message as the default error box shows it: with a full stop added,
// unless it ends in a full stop or in a character sorting before it (a
// blank, "!", "-"...).
std::string ErrorBoxText(const std::string& message);

} // namespace zk
