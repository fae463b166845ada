/*
 * Converts paths between the core's Windows-1251 bytes and the system's UTF-16, and puts long full
 * paths into the prefixed form. Going in, surrogate pairs are joined and a code point without a
 * usable byte becomes escaped UTF-8; going out, neighbouring escapes are gathered and decoded
 * together. The two directions must stay inverse for names Windows reports, so a change to one
 * needs its match in the other. FullPathOf goes through both, around the system call.
 */
#include "platform/win32/PathCodec.h"

#include <windows.h>

#include <algorithm>

#include "common/Cp1251.h"
#include "platform/PathEscape.h"

namespace zk {

namespace {

// The UTF-8 bytes of a code point, surrogates included.
void EscapeCodePoint(std::string& out, char32_t cp) {
    // Only code points from 0x80 up arrive here, so there is no one-byte form. U+4E2D gives E4,
    // B8, AD.
    if (cp < 0x800) {
        EscapeByte(out, static_cast<unsigned char>(0xC0 | (cp >> 6)));
    } else if (cp < 0x10000) {
        EscapeByte(out, static_cast<unsigned char>(0xE0 | (cp >> 12)));
        EscapeByte(out, static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F)));
    } else {
        EscapeByte(out, static_cast<unsigned char>(0xF0 | (cp >> 18)));
        EscapeByte(out, static_cast<unsigned char>(0x80 | ((cp >> 12) & 0x3F)));
        EscapeByte(out, static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F)));
    }
    EscapeByte(out, static_cast<unsigned char>(0x80 | (cp & 0x3F)));
}

void PutUtf16(std::wstring& out, char32_t cp) {
    if (cp < 0x10000) {
        out.push_back(static_cast<wchar_t>(cp));
    } else {
        // U+1F600 leaves 0xF600, which splits into D83D and DE00.
        cp -= 0x10000;
        out.push_back(static_cast<wchar_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<wchar_t>(0xDC00 + (cp & 0x3FF)));
    }
}

// Raw bytes carried by escapes, decoded as UTF-8 that may hold surrogates.
// Bytes that form no character (a core text can hold any) become U+FFFD each:
// no name Windows reported looks like that.
void DecodeRaw(std::wstring& out, const std::string& raw) {
    size_t i = 0;
    while (i < raw.size()) {
        const auto lead = static_cast<unsigned char>(raw[i]);
        size_t len = 0;
        char32_t cp = 0;
        // C0 and C1 could only begin overlong forms; they, stray continuation bytes and F5 upward
        // leave len at 0 and are rejected below.
        if (lead >= 0xC2 && lead <= 0xDF) {
            len = 2;
            cp = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            len = 3;
            cp = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            len = 4;
            cp = lead & 0x07;
        } else if (lead < 0x80) {
            len = 1;
            cp = lead;
        }
        // The length test comes first and keeps raw[i + k] within the text when a sequence is cut
        // short.
        bool ok = len > 0 && i + len <= raw.size();
        for (size_t k = 1; ok && k < len; ++k) {
            const auto b = static_cast<unsigned char>(raw[i + k]);
            if ((b & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (b & 0x3F);
        }
        // Least value for each length: E0 80 80 decodes to 0, below 0x800, and is refused as
        // overlong. Surrogates pass, so ED A0 80 gives back D800.
        static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        if (ok && (cp < kLeast[len] || cp > 0x10FFFF)) ok = false;
        if (!ok) {
            out.push_back(static_cast<wchar_t>(0xFFFD));
            // Only one byte is skipped, so a good character right after a broken lead is still
            // decoded.
            ++i;
            continue;
        }
        PutUtf16(out, cp);
        i += len;
    }
}

} // namespace

std::string PathFromSystem(std::wstring_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (size_t i = 0; i < utf16.size(); ++i) {
        char32_t cp = static_cast<char16_t>(utf16[i]);
        // A surrogate without its partner stays a code point of its own and is escaped below.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < utf16.size()) {
            const char32_t low = static_cast<char16_t>(utf16[i + 1]);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
            continue;
        }
        const int byte = UnicodeToCp1251(cp);
        // A character whose byte equals the escape mark is escaped too, or SystemPath could read
        // it as the start of an escape.
        if (byte >= 0 && static_cast<char>(byte) != kPathEscape)
            out.push_back(static_cast<char>(byte));
        else
            EscapeCodePoint(out, cp);
    }
    return out;
}

std::wstring SystemPath(std::string_view cp1251) {
    std::wstring out;
    out.reserve(cp1251.size());
    std::string raw;
    for (size_t i = 0; i < cp1251.size(); ++i) {
        const char c = cp1251[i];
        if (const int byte = EscapedByteAt(cp1251, i); byte >= 0) {
            raw.push_back(static_cast<char>(byte));
            // The loop's own ++i steps over the escape's last character.
            i += kEscapeLength - 1;
            continue;
        }
        // Pending bytes go out before the plain character, which keeps the order.
        if (!raw.empty()) {
            DecodeRaw(out, raw);
            raw.clear();
        }
        PutUtf16(out, Cp1251ToUnicode(static_cast<unsigned char>(c)));
    }
    if (!raw.empty()) DecodeRaw(out, raw);
    return out;
}

std::wstring LongPath(std::wstring path) {
    // The longest folder path the calls take without the prefix is 248
    // characters (room for a name of 8.3 in 260): longer ones get it.
    constexpr size_t kLongest = 247;
    if (path.size() <= kLongest || path.find(L'/') != std::wstring::npos) return path;
    // The backslash is required: "C:name" depends on the drive's current folder.
    const bool drive = path.size() > 2 && path[1] == L':' && path[2] == L'\\' &&
                       ((path[0] >= L'A' && path[0] <= L'Z') || (path[0] >= L'a' && path[0] <= L'z'));
    // Paths already in the "\\?\" or "\\.\" form are left out, so no prefix is added twice.
    const bool share = path.compare(0, 2, L"\\\\") == 0 && path.compare(0, 4, L"\\\\?\\") != 0 &&
                       path.compare(0, 4, L"\\\\.\\") != 0;
    if (!drive && !share) return path;
    for (size_t at = path.find(L'\\'); at != std::wstring::npos; at = path.find(L'\\', at + 1)) {
        // For the last part find gives npos, which min turns into the path's end.
        const size_t end = std::min(path.find(L'\\', at + 1), path.size());
        const std::wstring_view part = std::wstring_view(path).substr(at + 1, end - at - 1);
        if (part == L"." || part == L"..") return path;
    }
    // A share loses its two leading backslashes: "\\server\share" becomes "\\?\UNC\server\share".
    return drive ? L"\\\\?\\" + path : L"\\\\?\\UNC\\" + path.substr(2);
}

std::string FullPathOf(const std::string& cp1251) {
    const std::wstring given = SystemPath(cp1251);
    std::wstring full(32768, L'\0');
    const DWORD n = GetFullPathNameW(given.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    // The call returns 0 on failure and, when the buffer is too small, the size needed, so only a
    // smaller count is a length.
    return n > 0 && n < full.size() ? PathFromSystem(std::wstring_view(full.data(), n)) : cp1251;
}

} // namespace zk
