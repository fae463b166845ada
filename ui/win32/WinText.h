#pragma once
#include <string>
#include <string_view>

namespace zk {

// The one boundary between the core's Windows-1251 texts and the wide
// strings of the Windows API.
std::wstring ToWide(std::string_view cp1251);
// A character outside the code page becomes '?'.
std::string FromWide(std::wstring_view text);
// The text as a control shows it: every line break (CR, LF or CR LF) made a
// CR LF, the break the system's controls draw.
std::wstring ToWideLines(std::string_view cp1251);

} // namespace zk
