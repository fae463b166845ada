#pragma once
#include <string>

namespace zk {

// The program's version as the build gives it ("1.1"), the same in the
// game, its command line, its packages and the Windows version resource.
const std::string& ProgramVersion();

// The copyright, the licence and the warranty, one line each in
// Windows-1251, as the version text and the about window show them.
std::string CopyrightLine();
std::string LicenceLine();
std::string WarrantyLine();

} // namespace zk
