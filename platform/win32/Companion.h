#pragma once
#include <string>

namespace zk {

// Starts the program `name` that lies in this program's folder, with this
// program's arguments as they were given, and returns without waiting for
// it. On failure it returns false with the program's full path and the
// system's error code.
bool StartProgramBeside(const std::wstring& name, std::wstring& path, unsigned long& error);

} // namespace zk
