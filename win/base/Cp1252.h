// The Windows-1252 ("ANSI") code page: the program's text is one byte per
// character in it. Conversions to and from Unicode and UTF-8, and its letter
// cases.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace win {

// The five bytes 1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to
// the C1 controls of the same value, so every byte round-trips.
char32_t Cp1252ToUnicode(uint8_t byte);
// The byte for a code point, or -1 when 1252 has none.
int UnicodeToCp1252(char32_t cp);

std::string Cp1252ToUtf8(std::string_view text);
// Every code point without a 1252 form (and every malformed UTF-8 byte)
// becomes '?'; `lossless` tells whether that happened.
std::string Utf8ToCp1252(std::string_view text, bool* lossless = nullptr);
// Appends the UTF-8 form of one code point.
void AppendUtf8(std::string& out, char32_t cp);
// Decodes one code point at `i` and advances it; malformed input yields
// U+FFFD and advances one byte.
char32_t NextUtf8(std::string_view text, size_t& i);

uint8_t Cp1252Upper(uint8_t c);
uint8_t Cp1252Lower(uint8_t c);
bool Cp1252IsUpper(uint8_t c);
bool Cp1252IsLower(uint8_t c);
bool Cp1252IsAlpha(uint8_t c);
// Compares without regard to case: <0, 0, >0.
int Cp1252CompareNoCase(std::string_view a, std::string_view b);

}  // namespace win
