#pragma once
#include <string>
#include <string_view>

namespace zk {

// The Windows-1251 code page. Every byte 0x00..0xFF has a code point; the one
// unassigned byte, 0x98, maps to U+0098 and back, so no byte is ever lost.
char32_t Cp1251ToUnicode(unsigned char byte);
// The byte of a code point, or -1 when the code page has none.
int UnicodeToCp1251(char32_t cp);

// The code page's letters: Latin, Russian with Ё and ё, the other Cyrillic
// letters of the code page, and µ. Upper and Lower give the byte of the other
// case, or the byte itself when the code page has no other case for it.
bool Cp1251IsLetter(unsigned char byte);
unsigned char Cp1251Upper(unsigned char byte);
unsigned char Cp1251Lower(unsigned char byte);

// UTF-8 to Windows-1251: a character the code page lacks becomes '?'.
// Malformed UTF-8 bytes become '?' too.
std::string Cp1251FromUtf8(std::string_view utf8);
std::string Utf8FromCp1251(std::string_view cp1251);

// Windows-1251 text from a readable UTF-8 literal: W("Победа").
inline std::string W(std::string_view utf8) { return Cp1251FromUtf8(utf8); }

} // namespace zk
