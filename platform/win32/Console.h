#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace zk {

// The program's arguments after its name, from the command line Windows
// gives it, in the core's Windows-1251 form.
std::vector<std::string> CommandLineArguments();
// The command line after the program's name, as Windows gives it, for
// handing on to another program unchanged.
std::wstring CommandLineTail();

// Writes a text of the program's (Windows-1251, lines ending in LF) where the
// player who gave the command line sees it: into the standard output, or the
// error output, when it leads to a file or a pipe (in UTF-8); else to the
// console of the program that started this one (a command prompt); else, for
// a start from the desktop, in a message box captioned with the program's
// title, with the error icon for an error. True when it was shown.
bool WriteToConsole(std::string_view text, bool toError);

} // namespace zk
