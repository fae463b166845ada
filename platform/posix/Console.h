#pragma once
#include <string_view>

namespace zk {

// Writes a text of the program's (Windows-1251) to the standard output, or to
// the error output, in the terminal's UTF-8; true when all of it was written.
bool WriteToConsole(std::string_view text, bool toError);

} // namespace zk
