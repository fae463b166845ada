/*
 * Converts text between UTF-8 and Windows-1251 and answers letter and case questions about single
 * bytes. Both directions pass through a Unicode code point and share one table for 0x80..0xBF,
 * while ASCII and the main Cyrillic block are computed by offset. Nothing here reports an error:
 * what cannot be decoded or represented becomes a question mark.
 */
#include "common/Cp1251.h"

#include <array>
#include <utility>

namespace zk {

namespace {

// Code points of the bytes 0x80..0xBF; 0xC0..0xFF are U+0410..U+044F and
// 0x00..0x7F are ASCII.
constexpr std::array<char16_t, 64> kHigh = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, // B8
};

// The capital and small letters of 0x80..0xBF that form pairs.
constexpr std::pair<unsigned char, unsigned char> kCasePairs[] = {
    {0x80, 0x90}, {0x81, 0x83}, {0x8A, 0x9A}, {0x8C, 0x9C}, {0x8D, 0x9D},
    {0x8E, 0x9E}, {0x8F, 0x9F}, {0xA1, 0xA2}, {0xA3, 0xBC}, {0xA5, 0xB4},
    {0xA8, 0xB8}, {0xAA, 0xBA}, {0xAF, 0xBF}, {0xB2, 0xB3}, {0xBD, 0xBE},
};
// It is in no case pair, so both case functions return it unchanged.
constexpr unsigned char kMicro = 0xB5; // a letter without a capital here

bool IsAsciiUpper(unsigned char b) { return b >= 'A' && b <= 'Z'; }
bool IsAsciiLower(unsigned char b) { return b >= 'a' && b <= 'z'; }

// Three bytes are enough because every code point of the code page is below 0x10000. For example,
// 0x20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

} // namespace

char32_t Cp1251ToUnicode(unsigned char byte) {
    if (byte < 0x80) return byte;
    if (byte >= 0xC0) return 0x0410 + (byte - 0xC0);
    return kHigh[byte - 0x80];
}

int UnicodeToCp1251(char32_t cp) {
    if (cp < 0x80) return static_cast<int>(cp);
    // 0x0416 gives 0xC6 by offset; 0x0401 lies outside this block and is found in the table, as
    // 0xA8.
    if (cp >= 0x0410 && cp <= 0x044F) return static_cast<int>(cp - 0x0410 + 0xC0);
    for (size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == cp) return static_cast<int>(0x80 + i);
    return -1;
}

std::string Cp1251FromUtf8(std::string_view utf8) {
    std::string out;
    // Each pass consumes at least one byte and adds exactly one, so the result never outgrows the
    // input.
    out.reserve(utf8.size());
    size_t i = 0;
    const size_t n = utf8.size();
    while (i < n) {
        const unsigned char b = static_cast<unsigned char>(utf8[i]);
        char32_t cp = 0;
        // Stays 0 for a byte that cannot begin a sequence (0x80..0xC1, 0xF5..0xFF), which makes
        // the test below fail.
        size_t len = 0;
        if (b < 0x80) {
            cp = b;
            len = 1;
        } else if (b >= 0xC2 && b <= 0xDF) {
            cp = b & 0x1F;
            len = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            cp = b & 0x0F;
            len = 3;
        } else if (b >= 0xF0 && b <= 0xF4) {
            cp = b & 0x07;
            len = 4;
        }
        // The length is checked before the loop, so a sequence cut off by the end of the text is
        // never read past it.
        bool ok = len > 0 && i + len <= n;
        for (size_t k = 1; ok && k < len; ++k) {
            const unsigned char c = static_cast<unsigned char>(utf8[i + k]);
            if ((c & 0xC0) != 0x80) ok = false;
            else cp = (cp << 6) | (c & 0x3F);
        }
        // Overlong forms, surrogates and code points past U+10FFFF are malformed.
        if (ok && ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
                   (cp >= 0xD800 && cp <= 0xDFFF)))
            ok = false;
        // Only one byte is skipped, so decoding can resume at the next valid lead byte. A lone E2
        // 82 at the end therefore yields two question marks, while a well-formed character without
        // a code page byte yields one.
        if (!ok) {
            out.push_back('?');
            ++i;
            continue;
        }
        const int byte = UnicodeToCp1251(cp);
        out.push_back(byte < 0 ? '?' : static_cast<char>(byte));
        i += len;
    }
    return out;
}

std::string Utf8FromCp1251(std::string_view cp1251) {
    std::string out;
    // Two bytes per character suit Cyrillic; table entries from 0x0800 up take three, and the
    // string then grows by itself if needed.
    out.reserve(cp1251.size() * 2);
    for (unsigned char b : cp1251) AppendUtf8(out, Cp1251ToUnicode(b));
    return out;
}

bool Cp1251IsLetter(unsigned char b) {
    if (IsAsciiUpper(b) || IsAsciiLower(b) || b >= 0xC0 || b == kMicro) return true;
    for (auto [upper, lower] : kCasePairs)
        if (b == upper || b == lower) return true;
    return false;
}

unsigned char Cp1251Upper(unsigned char b) {
    if (IsAsciiLower(b)) return static_cast<unsigned char>(b - 0x20);
    // The capitals sit 0x20 lower, so 0xE6 becomes 0xC6.
    if (b >= 0xE0) return static_cast<unsigned char>(b - 0x20);
    for (auto [upper, lower] : kCasePairs)
        if (b == lower) return upper;
    return b;
}

unsigned char Cp1251Lower(unsigned char b) {
    if (IsAsciiUpper(b)) return static_cast<unsigned char>(b + 0x20);
    // The upper bound matters: bytes from 0xE0 are small already, and adding 0x20 would wrap them
    // round to 0x00 and up.
    if (b >= 0xC0 && b < 0xE0) return static_cast<unsigned char>(b + 0x20);
    for (auto [upper, lower] : kCasePairs)
        if (b == upper) return lower;
    return b;
}

} // namespace zk
