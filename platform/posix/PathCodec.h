#pragma once
#include <string>
#include <string_view>

namespace zk {

// Paths in the core are Windows-1251; names on disk are UTF-8. A character
// the code page lacks, and every byte of malformed UTF-8, is carried in the
// core as the unassigned byte 0x98 followed by two hex digits of each raw
// byte, so any name on disk survives the trip there and back. U+0098 itself
// is carried the same way.
std::string PathFromSystem(std::string_view utf8);
std::string SystemPath(std::string_view cp1251);

// A name as given on the command line made full from the current folder;
// the name itself when it cannot be.
std::string FullPathOf(const std::string& cp1251);

} // namespace zk
