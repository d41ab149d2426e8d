// Character bytes to Unicode: the 1252 code page, or the public Adobe Symbol
// encoding for fonts of SYMBOL_CHARSET.
#include "win/base/Cp1252.h"
#include "win/base/SymbolEncoding.h"
#include "win/gdi/Fonts.h"

namespace win::gdi {

char32_t CharToUnicode(uint8_t c, bool symbol) {
  return symbol ? SymbolToUnicode(c) : Cp1252ToUnicode(c);
}

}  // namespace win::gdi
