#pragma once
#include <string>

namespace zk {

// The application's title (Windows-1251), set once at start-up; captions,
// the settings file's header and message boxes take it.
const std::string& ApplicationTitle();
void SetApplicationTitle(std::string title);

} // namespace zk
