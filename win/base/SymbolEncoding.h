// The Symbol font encoding (Adobe's public table), for text in a font of
// SYMBOL_CHARSET: Greek letters and mathematical signs on the byte values.
#pragma once

#include <cstdint>

namespace win {

// The code point for a byte, or 0 where the encoding has no character.
// Entries that Adobe's table gives as private-use code points (the bracket
// pieces, sans-serif and serif copyright marks, the arrow extenders) answer
// their standard Unicode equivalents, which fonts have.
char32_t SymbolToUnicode(uint8_t byte);

}  // namespace win
