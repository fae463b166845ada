#pragma once
#include <string>
#include <string_view>

namespace zk {

// The escape that carries in a core path (Windows-1251) a byte of a name on
// disk that the code page cannot hold: the unassigned byte 0x98 followed by
// the byte's two hex digits. Both systems' path codecs use it, so that a name
// looks the same in the core on either.
constexpr char kPathEscape = '\x98';

// Appends the escape of one raw byte.
void EscapeByte(std::string& out, unsigned char byte);

// The raw byte that an escape starting at text[at] carries, or -1 when no
// escape starts there.
int EscapedByteAt(std::string_view text, size_t at);

// The length of an escape (the escape byte and its two digits).
constexpr size_t kEscapeLength = 3;

} // namespace zk
