#pragma once
#include <string>

namespace zk {

// Starts the program `name` that lies in this program's folder, with this
// program's arguments as they were given, and returns without waiting for
// it. On failure it returns false with the program's full path and the
// system's error code.
bool StartProgramBeside(const std::wstring& name, std::wstring& path, unsigned long& error);

// The console companion's start of the game: zorkubik.exe beside it, with
// the same arguments, not waited for. The exit code: 0 once started, 1
// with the reason on the error output when it could not be.
int StartGameBeside();

} // namespace zk
