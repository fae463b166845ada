/*
 * Converts text one character at a time between code page bytes and wide characters; ToWide and
 * FromWide keep the length, while ToWideLines may add to it.
 */
#include "ui/win32/WinText.h"

#include "common/Cp1251.h"
#include "common/TextHelpers.h"

namespace zk {

std::wstring ToWide(std::string_view cp1251) {
    std::wstring out;
    out.reserve(cp1251.size());
    // The unsigned cast keeps a byte such as 0xC0 at 192; as a signed char it would be -64.
    for (const char c : cp1251)
        out.push_back(static_cast<wchar_t>(Cp1251ToUnicode(static_cast<unsigned char>(c))));
    return out;
}

std::string FromWide(std::wstring_view text) {
    std::string out;
    out.reserve(text.size());
    for (const wchar_t c : text) {
        const int byte = UnicodeToCp1251(static_cast<char32_t>(c));
        out.push_back(byte < 0 ? '?' : static_cast<char>(byte));
    }
    return out;
}

std::wstring ToWideLines(std::string_view cp1251) { return ToWide(WithCrLf(cp1251)); }

} // namespace zk
