/*
 * Writes a raw byte as a three-character escape and reads it back, taking lower-case digits as
 * well as the upper-case ones it writes.
 */
#include "platform/PathEscape.h"

namespace zk {

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

} // namespace

void EscapeByte(std::string& out, unsigned char byte) {
    static const char digits[] = "0123456789ABCDEF";
    out.push_back(kPathEscape);
    out.push_back(digits[byte >> 4]);
    out.push_back(digits[byte & 15]);
}

int EscapedByteAt(std::string_view text, size_t at) {
    // Both digits must lie inside the text: an escape at 0 needs at least 3 characters.
    if (at + 2 >= text.size() || text[at] != kPathEscape) return -1;
    const int high = HexValue(text[at + 1]), low = HexValue(text[at + 2]);
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

} // namespace zk
