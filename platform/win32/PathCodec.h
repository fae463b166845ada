#pragma once
#include <string>
#include <string_view>

namespace zk {

// Paths in the core are Windows-1251; the system's are UTF-16. A character
// the code page lacks is carried in the core as the unassigned byte 0x98
// followed by two hex digits for each byte of its UTF-8 form (a lone
// surrogate, which Windows allows in names, in the same three-byte form as
// any other code point below 0x10000), so every name Windows gives survives
// the trip there and back. U+0098 itself is carried the same way. The form
// is the POSIX layer's, so a name looks the same in the core on both systems.
std::string PathFromSystem(std::wstring_view utf16);
std::wstring SystemPath(std::string_view cp1251);

// A name as given on the command line made full from the current folder;
// the name itself when it cannot be.
std::string FullPathOf(const std::string& cp1251);

// A full path as the system's calls take it beyond 260 characters: with
// "\\?\" (or "\\?\UNC\" for a share) before it, which turns off the
// system's own length limit and its reworking of the path. Only a long path
// that begins with a drive or a share and holds no "/", "." or ".." part is
// changed: those are what the system would rework. Any other comes back as
// it is.
std::wstring LongPath(std::wstring path);

} // namespace zk
